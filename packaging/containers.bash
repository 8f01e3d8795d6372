# Sourced by the scripts that run podman as root (packaging/check-image,
# packaging/roots/podman.bash): its settings, all of the check's own, and
# what rootful podman makes outside them, taken away after.

# The folders rootful podman makes, whatever its settings say, that are not
# there yet: containers_cleanup removes them (cgroups' only once empty).
containers_made=()
for folder in /var/lib/containers /run/containers /sys/fs/cgroup/libpod_parent \
    /sys/fs/cgroup/*/; do
    if [[ "$folder" == */ ]]; then
        folder="${folder}libpod_parent"
    fi
    if [[ ! -e "$folder" ]]; then
        containers_made+=("$folder")
    fi
done
containers_cleanup() {
    local folder
    for folder in "${containers_made[@]}"; do
        if [[ "$folder" == /sys/fs/cgroup/* ]]; then  # a cgroup goes by rmdir, once empty
            find "$folder" -depth -type d -exec rmdir {} + 2>/dev/null || true
        else
            rm -rf -- "$folder"
        fi
    done
}

# containers_settings FOLDER: podman's settings in FOLDER, exported: storage
# there (vfs), no network, runc with cgroupfs (crun does not take hybrid
# cgroups), limits that a sandbox can grant.
containers_settings() {
    cat >"$1/containers.conf" <<'CONF'
[containers]
netns = "none"
default_ulimits = ["nofile=1024:20000", "nproc=4096:4096"]
[engine]
runtime = "runc"
cgroup_manager = "cgroupfs"
events_logger = "none"
CONF
    cat >"$1/storage.conf" <<CONF
[storage]
driver = "vfs"
graphroot = "$1/storage"
runroot = "$1/run"
CONF
    containers_use "$1"
}
# containers_use FOLDER: the settings containers_settings wrote in FOLDER,
# exported for what runs podman next.
containers_use() {
    export CONTAINERS_CONF="$1/containers.conf" CONTAINERS_STORAGE_CONF="$1/storage.conf"
}
