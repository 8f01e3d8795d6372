# The README's table of artifacts names every artifact of a release, as
# packaging/artifacts and packaging/platforms make them, and nothing else:
# each by its name, with <v> for the version, but for the two families it
# writes once, the binary tarballs (power-<v>-linux-<cpu>.tar.gz, with each
# CPU in its row) and the Arch Linux packages (the x86_64 one, with
# `-ARCH` for each other port in its row). And the paragraph on pacman
# names exactly the Arch Linux ports that packaging/platforms has.
# Usage: bash readme_artifacts_test.bash SOURCE
set -euo pipefail
source "$1/packaging/release.bash"
fail() {
    echo "README.md: $*" >&2
    exit 1
}
table="$(grep '^| `' "$1/README.md")"
[[ -n "$table" ]] || fail "no table of artifacts"
# first_column: each name in backticks in the table's first column.
first_column="$(cut -d'|' -f2 <<<"$table" | grep -o '`[^`]*`' | tr -d '`')"
row_of() { grep -F -- "| \`$1\`" <<<"$table" || true; }
tarball_row="$(row_of 'power-<v>-linux-<cpu>.tar.gz')"
arch_row="$(row_of "$(arch_package '<v>' x86_64)")"

expected=()
while read -r build; do
    mapfile -t -O "${#expected[@]}" expected < <(artifacts '<v>' "$build")
done < <(release_builds)
mapfile -t -O "${#expected[@]}" expected < <(image_archive '<v>')
while read -r _ _ _ _ _ _ _ arch _; do
    if [[ "$arch" != - ]]; then
        expected+=("$(arch_package '<v>' "$arch")")
    fi
done < <(platforms)

named=0
for artifact in "${expected[@]}"; do
    if grep -qxF -- "$artifact" <<<"$first_column"; then
        named=$((named + 1))
    elif [[ "$artifact" == power-\<v\>-linux-*.tar.gz ]]; then
        cpu="${artifact#power-<v>-linux-}" cpu="${cpu%.tar.gz}"
        [[ "$tarball_row" == *"\`$cpu\`"* ]] ||
            fail "its table of artifacts names no $artifact (\`$cpu\` in the tarballs' row)"
    elif [[ "$artifact" == *.pkg.tar.zst ]]; then
        arch="${artifact#power-<v>-1-}" arch="${arch%.pkg.tar.zst}"
        [[ "$arch_row" == *"\`-$arch\`"* ]] ||
            fail "its table of artifacts names no $artifact (\`-$arch\` in Arch's row)"
    else
        fail "its table of artifacts names no $artifact"
    fi
done
# And nothing that is not made, such as a name from before a rename.
declare -A made=()
for artifact in "${expected[@]}"; do
    made[$artifact]=1
done
while read -r name; do
    [[ "$name" == 'power-<v>-linux-<cpu>.tar.gz' || -n "${made[$name]:-}" ]] ||
        fail "its table of artifacts names $name, which no release makes"
done <<<"$first_column"
echo "README.md's table of artifacts: each of the ${#expected[@]} artifacts, $named by name"
ports="$(tr '\n' ' ' <"$1/README.md" | grep -o 'On Arch Linux and its derivatives, on [^,]*\(, [^,]*\)*, trust' |
    sed 's/^On Arch Linux and its derivatives, on //; s/, trust$//; s/,\? or /, /' || true)"
wanted="$(platforms | awk '$8 != "-" { print $8 }' | paste -s -d ' ' | sed 's/ /, /g')"
[[ "$ports" == "$wanted" ]] ||
    fail "its paragraph on pacman names the ports ${ports:-none}, not $wanted"
echo "README.md's paragraph on pacman: the ports $ports"
