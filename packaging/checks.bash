# Sourced by the scripts that check a release and what it installs.

# check_power COMMAND...: the command, which may start with what runs the
# program (wine, qemu), answers 2 and 10 with 1024 after both prompts.
check_power() {
    local out
    out="$(printf '2 10' | "$@")"
    if [[ "$out" != "n=m=1024" ]]; then
        echo "$* wrote \"$out\" for 2 10" >&2
        return 1
    fi
}

# signed_by_release_key DIST SIGNATURE [SIGNED]: SIGNATURE (inline, or of
# the file SIGNED) is by the key DIST publishes, power-signing-key.asc.
# gpgv takes the key only in its binary form, from a path.
signed_by_release_key() {
    local dist="$1" keyring said
    shift
    keyring="$(mktemp)"
    gpg --batch --dearmor <"$dist/power-signing-key.asc" >"$keyring"
    if ! said="$(gpgv --keyring "$keyring" "$@" 2>&1)"; then
        rm -f "$keyring"
        echo "$1 is not signed by the release's key: $said" >&2
        return 1
    fi
    rm -f "$keyring"
}

# throwaway_key HOME USER_ID: a new GnuPG home HOME holding one signing key,
# RSA (which older rpm can check), with no passphrase. Its agent is the
# caller's to stop.
throwaway_key() {
    mkdir -m 700 "$1"
    GNUPGHOME="$1" gpg --batch --quiet --passphrase '' --quick-gen-key "$2" rsa3072 sign never
}

# cached BUILD NAME: the value of NAME in the build folder BUILD's cache.
cached() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }
