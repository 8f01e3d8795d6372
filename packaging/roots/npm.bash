# node and npm, for packaging/check-channels: npm's global prefix is the
# root (its cache beside it), and the README's lines run there as they
# stand, with a sudo that runs its command, in the user's folder, after
# the README's line that checks SHA256SUMS, which they check the package
# against. Each line runs alone, given 2 and 10: one whose last word is
# power runs it, and what it writes must end in power's answer.

npm_new() { mkdir -p "$2" "$2.user"; }

npm_run() {  # npm_run CHANNEL ROOT LINES
    local root="$2" line status
    : >"$said_file"
    while read -r line; do
        status=0
        env PATH="$root/bin:$PATH" NPM_CONFIG_PREFIX="$root" NPM_CONFIG_CACHE="$root.cache" \
            bash -euo pipefail -c "sudo() { \"\$@\"; }
$settings
cd $root.user
$sums_lines
$line" <<<'2 10' >"$root.said" 2>&1 || status=$?
        cat "$root.said" >>"$said_file"
        if ((status != 0)); then
            echo "failed: $line" >>"$said_file"
            return 1
        fi
        if [[ "$line" =~ [[:space:]]power$ &&
            "$(exactly cat "$root.said")" != *"${POWER_ANSWER}[status 0]" ]]; then
            echo "did not end in power's answer to 2 10: $line" >>"$said_file"
            return 1
        fi
    done <<<"$3"
}

npm_version() {
    sed -n 's/^  "version": "\(.*\)",$/\1/p' "$1/lib/node_modules/power-wasi/package.json" 2>/dev/null || true
}
npm_power() { PATH="$1/bin:$PATH" "$1/bin/power"; }
npm_files() { echo "$1"; }
