# Sourced by the scripts that start Qt programs. Qt wants a private runtime folder (mode 0700) and
# warns "XDG_RUNTIME_DIR not set" at every start without one, as in a container or over ssh.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/nuvcourse-runtime-$(id -u)"
    mkdir -p "$XDG_RUNTIME_DIR"
    # A folder of that name that is not ours is not used.
    if [ ! -O "$XDG_RUNTIME_DIR" ]; then
        echo "runtime folder $XDG_RUNTIME_DIR belongs to another user" >&2
        exit 1
    fi
    chmod 0700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
fi
