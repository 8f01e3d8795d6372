# An Arch Linux system, for packaging/check-channels: a pacman root, in
# which the README's lines run as they stand, with sudo, and pacman working
# in the root (its database, cache, hooks and log there; --root alone
# moves none of them). The machine's /etc is laid over with a folder of
# the root's own that keeps what the lines change there (pacman.conf,
# pacman's keyring) from one command to the next; the keyring is set up
# at first, as on an Arch system when pacman is installed, and its agent
# stopped after each command.

pacman_new() {  # pacman_new CHANNEL ROOT
    mkdir -p "$2.user" "$2.etc" "$2"/{var/lib/pacman,var/cache/pacman/pkg,var/log,usr,etc/pacman.d/hooks}
}

pacman_run() {  # pacman_run CHANNEL ROOT LINES
    local root="$2"
    {
        etc_laid_over "$root.etc"
        cat <<SCRIPT
trap 'gpgconf --homedir /etc/pacman.d/gnupg --kill gpg-agent 2>/dev/null || true' EXIT
pacman() {
    command pacman --root $root --dbpath $root/var/lib/pacman --cachedir $root/var/cache/pacman/pkg \\
        --hookdir $root/etc/pacman.d/hooks --logfile $root/var/log/pacman.log --noconfirm "\$@"
}
[[ -d /etc/pacman.d/gnupg ]] || pacman-key --init >/dev/null 2>&1
$settings
cd $root.user
$3
SCRIPT
    } >"$root.run"
    said unshare --mount --propagation private bash "$root.run"
}

pacman_version() {
    pacman --dbpath "$1/var/lib/pacman" -Q power 2>/dev/null | sed -n 's/^power \(.*\)-1$/\1/p' || true
}
pacman_power() { "$1/usr/bin/power"; }
pacman_files() { echo "$1/usr"; }
pacman_package() { arch_package "$1" x86_64; }

# The README's lines, run again, add no second [power] section.
pacman_installed() {  # pacman_installed CHANNEL ROOT LINES
    pacman_run "$@" || return 1
    if [[ "$(grep -c -x '\[power\]' "$2.etc/upper/pacman.conf")" != 1 ]]; then
        echo "the README's pacman lines, run twice, added [power] twice" >&2
        return 1
    fi
}
