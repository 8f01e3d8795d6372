# An Arch Linux system, for packaging/check-channels: pacman as the system's
# package manager, at its root, in a Debian system (packaging/roots/
# debian.bash) with Debian's pacman, which has no repository of its own, so
# that the README's lines and the install scripts of what they install run
# there as they stand, with sudo. As on Arch: its keyring is set up when
# pacman is, and pacman-key takes keyrings from /usr/share/pacman/keyrings
# (Debian's reads /usr/share/keyrings). pacman answers its own questions
# (--noconfirm), and its keyring's agent is stopped after each command.
# It does not check the free space (CheckSpace), which it would look for
# in the mount table: the system is a folder, which no mount shows.

pacman_new() {  # pacman_new CHANNEL ROOT
    debian_system pacman pacman-package-manager,makepkg,gpg-agent "
sed -i \"s|^\\(\\s*local KEYRING_IMPORT_DIR=\\)'/usr/share/keyrings'\$|\\1'/usr/share/pacman/keyrings'|\" /usr/bin/pacman-key
grep -q \"KEYRING_IMPORT_DIR='/usr/share/pacman/keyrings'\" /usr/bin/pacman-key
pacman-key --init >/dev/null 2>&1
pacman-key --list-keys >/dev/null 2>&1
gpgconf --homedir /etc/pacman.d/gnupg --kill gpg-agent
sed -i 's/^CheckSpace\$/#&/' /etc/pacman.conf
! grep -q '^CheckSpace' /etc/pacman.conf" "$2"
}

pacman_run() {  # pacman_run CHANNEL ROOT LINES
    debian_run "$1" "$2" "pacman() { command pacman --noconfirm \"\$@\"; }
trap 'gpgconf --homedir /etc/pacman.d/gnupg --kill gpg-agent 2>/dev/null || true' EXIT
$3"
}

pacman_version() {
    chroot "$1" pacman -Q power 2>/dev/null | sed -n 's/^power \(.*\)-1$/\1/p' || true
}
pacman_power() { chroot "$1" power; }
pacman_files() { echo "$1/usr"; }
pacman_package() { arch_package "$1" x86_64; }

# The README's lines, run again, add no second [power] section.
pacman_installed() {  # pacman_installed CHANNEL ROOT LINES
    pacman_run "$@" || return 1
    if [[ "$(grep -c -x '\[power\]' "$2/etc/pacman.conf")" != 1 ]]; then
        echo "the README's pacman lines, run twice, added [power] twice" >&2
        return 1
    fi
}
