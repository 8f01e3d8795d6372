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

# signed_by FINGERPRINT KEY SIGNATURE [SIGNED]: SIGNATURE (inline, or of the
# file SIGNED) is a good signature by the key FINGERPRINT, whose public key
# is the armoured file KEY. A key file can hold any key, so the signer's
# fingerprint is compared, not only the signature checked. gpgv takes the
# key only in its binary form, from a path.
signed_by() {
    local fingerprint="$1" key="$2" keyring said signer
    shift 2
    keyring="$(mktemp)"
    gpg --batch --dearmor <"$key" >"$keyring"
    said="$(gpgv --status-fd 1 --keyring "$keyring" "$@" 2>&1)" || {
        rm -f "$keyring"
        echo "$1 is not a good signature by $key: $said" >&2
        return 1
    }
    rm -f "$keyring"
    # VALIDSIG's last field is the primary key's fingerprint.
    signer="$(awk '$2 == "VALIDSIG" { print $NF }' <<<"$said")"
    if [[ "${signer^^}" != "${fingerprint^^}" ]]; then
        echo "$1 is signed by ${signer:-no key}, not by $fingerprint" >&2
        return 1
    fi
}

# only_key FINGERPRINT KEY OUT: the armoured key FINGERPRINT alone, taken out
# of the armoured file KEY (which may hold others) into OUT; fails when KEY
# does not hold it. What trusts OUT then trusts that key and no other.
only_key() {
    local home status
    home="$(mktemp -d)"
    GNUPGHOME="$home" gpg --batch --quiet --import <"$2" 2>/dev/null &&
        GNUPGHOME="$home" gpg --batch --armor --export -- "$1" >"$3" 2>/dev/null && [[ -s "$3" ]]
    status=$?
    GNUPGHOME="$home" gpgconf --kill gpg-agent 2>/dev/null
    rm -rf "$home"
    if ((status != 0)); then
        echo "$2 does not hold the key $1" >&2
        return 1
    fi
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
