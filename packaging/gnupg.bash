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

# stop_agent HOME: the gpg-agent that GnuPG started for the home HOME, if
# any, is stopped, so that it does not outlive the home.
stop_agent() { GNUPGHOME="$1" gpgconf --kill gpg-agent 2>/dev/null || true; }
