# A Debian 12 system, for packaging/check-channels: made by mmdebstrap from
# this machine's own apt sources (so that no mirror is named here), with
# curl and GnuPG, as a desktop has them, and power's source alone, so that
# each update reads nothing but its repository. The first one made is kept
# as it is, and each new one is a copy of it. Commands run in it as root,
# in /root, with nothing of this machine's environment, answering y to
# each question apt asks. Its clock runs ahead by the root's own
# libfaketime, since env -i and sudo drop a preload from outside: without
# shifting the times of files, which would send apt's If-Modified-Since
# ahead; and with apt's methods run as root, not as _apt, which cannot
# read libfaketime's shared memory (gpgv then says "At least one invalid
# signature was encountered"; Debian 12's libfaketime cannot do without
# it).

# debian_system NAME PACKAGES SETUP ROOT: ROOT, a copy of the Debian 12
# system NAME, made the first time with PACKAGES besides (a list split by
# commas, or nothing) and the commands SETUP run in it then.
debian_system() {
    local pristine="$users/$1-pristine" sources
    if [[ ! -d "$pristine" ]]; then
        mapfile -t sources < <(ls /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
            /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
        mmdebstrap --quiet --variant=apt --include="ca-certificates,curl,faketime,gpg,sudo${2:+,$2}" \
            bookworm "$pristine" "${sources[@]}"
        rm -f "$pristine"/etc/apt/sources.list "$pristine"/etc/apt/sources.list.d/*
        if [[ -n "$3" ]] && ! chroot "$pristine" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
            bash -euo pipefail -c "$3"; then
            echo "debian.bash: setting up $1 failed" >&2
            rm -rf "$pristine"
            return 1
        fi
    fi
    cp -a "$pristine" "$4"
}

debian_new() { debian_system debian "" "" "$2"; }  # debian_new CHANNEL ROOT

debian_run() {  # debian_run CHANNEL ROOT LINES
    local clock=() as_root="" sandbox="$2/etc/apt/apt.conf.d/00clock-ahead" status=0
    if ((ahead > 0)); then
        clock=(LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 "FAKETIME=+$ahead"
            NO_FAKE_STAT=1)
        as_root='sudo() { "$@"; }'
        echo 'APT::Sandbox::User "root";' >"$sandbox"
    fi
    printf 'y\n%.0s' {1..8} | said chroot "$2" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes "${clock[@]}" bash -euo pipefail -c "cd /root
$as_root
$settings
$3" || status=$?
    rm -f "$sandbox"
    return "$status"
}

debian_version() { chroot "$1" dpkg-query -W -f '${Version}' power 2>/dev/null || true; }
debian_power() { chroot "$1" power; }
debian_files() { echo "$1/usr"; }
