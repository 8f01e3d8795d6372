# packaging/platforms is a table that the release's scripts and CMake read
# by column: every row has all nine, each platform's name is its own,
# linux-x86_64 comes first and is built by this machine's compiler, every other
# row by a cross compiler and named linux-CPU, and each names the
# artifacts of its build.
# Usage: bash platforms_test.bash SOURCE
set -euo pipefail
source "$1/packaging/release.bash"
fail() {
    echo "packaging/platforms: $*" >&2
    exit 1
}
mapfile -t rows < <(platforms)
((${#rows[@]} > 0)) || fail "no platform"
declare -A seen=()
for index in "${!rows[@]}"; do
    read -r -a columns <<<"${rows[index]}"
    ((${#columns[@]} == 9)) || fail "\"${rows[index]}\" has ${#columns[@]} columns, not 9"
    name="${columns[0]}" compiler="${columns[1]}"
    [[ -z "${seen[$name]:-}" ]] || fail "$name is named twice"
    seen[$name]=1
    if ((index == 0)); then
        [[ "$name" == linux-x86_64 && "$compiler" == - ]] ||
            fail "the first row is not linux-x86_64, built by this machine's compiler (-)"
    elif [[ "$name" != linux-* || "$compiler" == - ]]; then
        fail "$name is not named linux-CPU, or has no cross compiler"
    fi
    [[ "$(artifacts 1.0.0 "$name" | grep -c '\.deb$')" == 1 ]] || fail "$name names no .deb"
done
echo "packaging/platforms: ${#rows[@]} platforms, each as its columns say"
