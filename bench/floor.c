/* The floor of the start-up benchmark: the same dialogue as power, in C with
   scanf and printf, linked the same way. */

#include <math.h>
#include <stdio.h>

int main(void)
{
    float n = -1.0F;
    float m = -1.0F;
    printf("n=");
    fflush(stdout);
    if (scanf("%f", &n) != 1) {
        n = -1.0F;
    }
    printf("m=");
    fflush(stdout);
    if (scanf("%f", &m) != 1) {
        m = -1.0F;
    }
    if (n >= 0.0F && m >= 0.0F && n == floorf(n) && m == floorf(m)) {
        printf("%g", pow((double)n, (double)m));
    } else {
        printf("Introduceti numere intregi pozitive");
    }
    return 0;
}
