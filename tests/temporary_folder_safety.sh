# Sourced by the temporary folder checks (not run): whether the temporary
# folder is fit for the folders they make and write in by name, as for the
# tests themselves (tests/temporary_folder_safety.h). Each folder on its way
# that exists, and on the way to where a link on it leads, must be root's or
# this user's, and one that others may write into must have the sticky bit;
# a link on the way must be root's or this user's too. Otherwise a user who
# may rename what stands there could put a folder or link of their own
# under the name of one the check made.

# Why the temporary folder $1 is unsafe, or nothing.
unsafe_temporary_folder() {
    for way in "$1" "$(realpath -m -- "$1" 2>/dev/null)"; do
        case "$way" in /*) ;; *) way=$PWD/$way ;; esac
        at=$way
        while :; do
            if [ -e "$at" ] || [ -L "$at" ]; then
                owner=$(stat -c %u -- "$at") mode=$((0x$(stat -c %f -- "$at")))
                if [ "$owner" -ne 0 ] && [ "$owner" -ne "$(id -u)" ]; then
                    echo "$at is user $owner's, neither root's nor this user's ($(id -u))"
                    return
                fi
                if [ -d "$at" ] && [ ! -L "$at" ] && [ $((mode & 022)) -ne 0 ] && [ $((mode & 01000)) -eq 0 ]; then
                    echo "$at may be written into by others (mode $(stat -c %a -- "$at")) and has no sticky bit"
                    return
                fi
            fi
            [ "$at" = / ] && break
            at=$(dirname -- "$at")
        done
    done
}

# Ends the check $1 with status 1 where the temporary folder is unsafe, and
# makes it, as the tests make it, where it does not exist yet.
take_temporary_folder() {
    why=$(unsafe_temporary_folder "${TMPDIR:-/tmp}")
    if [ -n "$why" ]; then
        echo "$1: the temporary folder ${TMPDIR:-/tmp} (TMPDIR) is unsafe: $why" >&2
        exit 1
    fi
    [ -z "${TMPDIR:-}" ] || mkdir -p -m 0700 "$TMPDIR" || exit 1
}
