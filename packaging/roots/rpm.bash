# A system with dnf or zypper (the channel's name), for
# packaging/check-channels: an rpm root, in which the README's lines run as
# they stand at a terminal that answers y to every question (dnf's to a
# key, as the README tells: answer-as-told), with sudo, rpm and the client
# working in the root, and the clock run ahead by faketime.
# /etc/yum.repos.d or /etc/zypp/repos.d, and /etc/pki/rpm-gpg, are the
# root's own there: in a mount namespace of its own, over this
# machine's /etc laid over with a folder that takes its changes. zypper
# throws away what is typed ahead of its question, so it takes its default
# answers: install, but trust no key it is offered.

rpm_answers="$(realpath -- "$(dirname "${BASH_SOURCE[0]}")/answer-as-told")"
rpm_new() { mkdir -p "$2" "$2.user"; }

rpm_run() {  # rpm_run CHANNEL ROOT LINES
    local root="$2" layer folder client key status=0 clock=()
    case "$1" in
        dnf) folder=/etc/yum.repos.d client="dnf --installroot=$root --releasever=12" ;;
        zypper) folder=/etc/zypp/repos.d client="zypper --root $root --non-interactive" ;;
        *) echo "rpm.bash: no client $1" >&2 && return 2 ;;
    esac
    layer="$(mktemp -d)"
    mkdir -p "$root$folder" "$root/etc/pki/rpm-gpg"
    {
        etc_laid_over "$layer"
        cat <<SCRIPT
mkdir -p $folder && mount --bind $root$folder $folder
mkdir -p /etc/pki/rpm-gpg && mount --bind $root/etc/pki/rpm-gpg /etc/pki/rpm-gpg
rpm() { command rpm --root $root "\$@"; }
$1() { command $client "\$@"; }
$settings
cd $root.user
$3
SCRIPT
    } >"$layer/run"
    if ((ahead > 0)); then
        clock=(faketime -f "+${ahead}")
    fi
    if [[ "$1" == dnf ]]; then
        # dnf's user answers as the README tells: y to a key only when it
        # shows the fingerprint they checked, or the next one announced
        # (one of the release's keys', or their subkeys').
        for key in "$fingerprint" ${POWER_NEXT_SIGNING_KEY:-} ${POWER_PREVIOUS_SIGNING_KEY:-}; do
            key_fingerprints "$key"
        done >"$layer/trusted"
        said "${clock[@]}" "$rpm_answers" "$layer/trusted" \
            unshare --mount --propagation private bash "$layer/run" || status=$?
    else
        printf 'y\n%.0s' {1..8} | said "${clock[@]}" script --quiet --return --command \
            "unshare --mount --propagation private bash $layer/run" /dev/null || status=$?
    fi
    rm -rf "$layer"
    return "$status"
}

rpm_version() {  # rpm -q says "package power is not installed" where it is not
    if rpm --root "$1" -q power >/dev/null 2>&1; then
        rpm --root "$1" -q --queryformat '%{VERSION}' power
    fi
}
rpm_power() { "$1/usr/bin/power"; }
rpm_files() { echo "$1/usr"; }

# dnf shows the key's fingerprint twice, for the index and the package,
# before it trusts the key: its signing subkey's, where it has one.
rpm_installed() {  # rpm_installed CHANNEL ROOT
    if [[ "$1" == dnf && "$(grep -a 'Fingerprint:' "$said_file" | tr -d ' \r' |
        grep -c -x -F "$(key_fingerprints "$fingerprint" | sed 's/^/Fingerprint:/')")" != 2 ]]; then
        echo "dnf did not show the key's fingerprint twice, for the index and the package:" >&2
        cat "$said_file" >&2
        return 1
    fi
}
