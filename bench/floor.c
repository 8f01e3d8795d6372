/* The floor of the start-up benchmark: the same dialogue as power, in C with
   scanf and printf, linked the same way. */

#include <math.h>
#include <stdio.h>

int main(void)
{
    float n = 0.0F;
    float m = 0.0F;
    printf("n=");
    fflush(stdout);
    const int n_read = scanf("%f", &n);
    printf("m=");
    fflush(stdout);
    const int m_read = scanf("%f", &m);
    if (n_read == 1 && m_read == 1 && n >= 0.0F && m >= 0.0F && n == floorf(n) && m == floorf(m)) {
        printf("%g", pow((double)n, (double)m));
    } else {
        printf("Introduceti numere intregi pozitive");
    }
    return 0;
}
