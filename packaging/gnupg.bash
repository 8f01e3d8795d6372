# Sourced by the scripts that sign or check a release: GnuPG homes of their
# own, and the agents GnuPG starts in them.

# throwaway_key HOME USER_ID [EXPIRES]: a new GnuPG home HOME holding one
# signing key, RSA (which older rpm can check), with no passphrase, that
# never expires (or expires after EXPIRES, as gpg takes it: 3d). Its agent
# is the caller's to stop.
throwaway_key() {
    mkdir -m 700 "$1"
    GNUPGHOME="$1" gpg --batch --quiet --passphrase '' --quick-gen-key "$2" rsa3072 sign "${3:-never}"
}

# key_fingerprint [--secret] [KEY]: the primary fingerprint of KEY (of the
# first key, when none is named) in GnuPG's keyring, or with --secret among
# its secret keys; nothing when there is none.
key_fingerprint() {
    local list=--list-keys
    if [[ "${1:-}" == --secret ]]; then
        list=--list-secret-keys
        shift
    fi
    gpg --batch --with-colons "$list" -- "$@" 2>/dev/null | awk -F: '/^fpr/ { print $10; exit }'
}

# key_fingerprints KEY: the fingerprints of KEY in GnuPG's keyring, its
# primary key's and each subkey's, one a line: a client may show the one
# of the subkey that signed (dnf does).
key_fingerprints() {
    gpg --batch --with-colons --list-keys -- "$1" 2>/dev/null | awk -F: '/^fpr/ { print $10 }'
}

# stop_agent HOME: the gpg-agent that GnuPG started for the home HOME, if
# any, is stopped, so that it does not outlive the home.
stop_agent() { GNUPGHOME="$1" gpgconf --kill gpg-agent 2>/dev/null || true; }

# signing_public_keys OUT: the public keys that sign the release, as the
# caller's GnuPG holds them now, into the armoured file OUT:
# POWER_SIGNING_KEY's, and POWER_NEXT_SIGNING_KEY's during a change of key
# (what packaging/build-dist takes as POWER_ARCHIVE_KEYS).
signing_public_keys() {
    gpg --batch --armor --export -- "${POWER_SIGNING_KEY:?}" \
        ${POWER_NEXT_SIGNING_KEY:+"$POWER_NEXT_SIGNING_KEY"} >"$1" && [[ -s "$1" ]]
}

# signer_expiry KEY SIGNER: when SIGNER, the fingerprint of the key that
# signs for KEY (its signing subkey, or the primary key itself), expires,
# in seconds since 1970, or nothing when it never does: a subkey lives no
# longer than its primary key. Fails when SIGNER is none of KEY's.
signer_expiry() {
    gpg --batch --with-colons --list-keys -- "$1" | awk -F: -v signer="$2" '
        $1 == "pub" || $1 == "sub" { expires = $7; if ($1 == "pub") primary = $7 }
        $1 == "fpr" && $10 == signer { found = 1; signs = expires }
        END {
            if (!found) exit 1
            if (primary != "" && (signs == "" || primary + 0 < signs + 0)) signs = primary
            print signs
        }'
}
