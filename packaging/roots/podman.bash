# podman, for packaging/check-channels: a system whose podman keeps its
# images and settings in the root (packaging/containers.bash), and whose
# /etc is laid over with a folder of the root's own, where the README's
# lines put the key, the policy and the signatures' address. The README's
# lines run as root, as they stand but for the image's name, POWER_IMAGE
# (the registry is reached over TLS, trusting the system's certificates or
# SSL_CERT_FILE's), which $image names in each command after them, as in
# the user's shell.
source "$(dirname "${BASH_SOURCE[0]}")/../containers.bash"

podman_new() { mkdir -p "$2" "$2.user" "$2.etc" "$2.home" && (containers_settings "$2"); }

podman_run() {  # podman_run CHANNEL ROOT LINES
    local root="$2"
    {
        etc_laid_over "$root.etc"
        cat <<SCRIPT
export HOME=$root.home
$settings
image=$POWER_IMAGE
cd $root.user
SCRIPT
        sed "s|^image=.*|image=$POWER_IMAGE|" <<<"$3"
    } >"$root.run"
    (containers_use "$root" && said unshare --mount --propagation private bash "$root.run")
}

# The README's lines end by running power given 2 and 10: what they wrote
# ends in its answer.
podman_installed() {  # podman_installed CHANNEL ROOT LINES
    if [[ "$(exactly cat "$said_file")" != *"${POWER_ANSWER}[status 0]" ]]; then
        echo "the README's podman lines did not end in power's answer to 2 10:" >&2
        cat "$said_file" >&2
        return 1
    fi
}

# in_podman ROOT COMMAND...: COMMAND with ROOT's podman settings.
in_podman() { (containers_use "$1" && "${@:2}"); }
podman_version() {
    in_podman "$1" podman image inspect --format \
        '{{index .Labels "org.opencontainers.image.version"}}' "$POWER_IMAGE" 2>/dev/null || true
}
podman_power() { in_podman "$1" podman run --quiet --rm -i "$POWER_IMAGE"; }
podman_files() { echo "$1/storage"; }
podman_done() { containers_cleanup; }
