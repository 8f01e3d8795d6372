# Sourced by packaging/check-dist, which installs each Arch Linux package
# from its repository: an Arch Linux root of its own, whose pacman trusts
# the release's key alone.

# pacman_root ROOT SERVER ARCH KEY FINGERPRINT: a new root ROOT for the Arch
# architecture ARCH, whose pacman.conf has the repository power at SERVER
# ($arch standing for ARCH, as in a user's pacman.conf), with signatures
# required of its database and its packages, and whose keyring holds the
# key FINGERPRINT, taken alone out of the armoured file KEY and signed
# locally, as the README has a user do.
pacman_root() {
    local root="$1" server="$2" arch="$3" key="$4" fingerprint="$5"
    mkdir -p "$root"/{etc/pacman.d/hooks,var/lib/pacman,var/cache/pacman/pkg,var/log,usr}
    cat >"$root/etc/pacman.conf" <<EOF
[options]
Architecture = $arch
SigLevel = Required DatabaseRequired
[power]
Server = $server
EOF
    only_key "$fingerprint" "$key" "$root/power-signing-key.asc"
    in_pacman_key "$root" --init
    in_pacman_key "$root" --add "$root/power-signing-key.asc"
    in_pacman_key "$root" --lsign-key "$fingerprint"
    rm "$root/power-signing-key.asc"
}

# in_pacman_key ROOT ARGS...: pacman-key, on ROOT's keyring.
in_pacman_key() {
    local root="$1"
    shift
    pacman-key --gpgdir "$root/etc/pacman.d/gnupg" --config "$root/etc/pacman.conf" "$@" \
        >>"$root/var/log/pacman-key.log" 2>&1
}

# in_pacman ROOT ARGS...: pacman, on ROOT and nothing outside it: --root
# alone would still use this machine's cache, keyring, hooks, database and
# log.
in_pacman() {
    local root="$1"
    shift
    pacman --root "$root" --config "$root/etc/pacman.conf" --dbpath "$root/var/lib/pacman" \
        --cachedir "$root/var/cache/pacman/pkg" --gpgdir "$root/etc/pacman.d/gnupg" \
        --hookdir "$root/etc/pacman.d/hooks" --logfile "$root/var/log/pacman.log" "$@"
}

# stop_pacman_root ROOT: the gpg-agent that pacman-key started for ROOT's
# keyring, if any, is stopped.
stop_pacman_root() { stop_agent "$1/etc/pacman.d/gnupg"; }
