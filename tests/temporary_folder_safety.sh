# Sourced by the temporary folder checks (not run): whether the temporary
# folder is fit for the folders they make and write in by name, as for the
# tests themselves (tests/temporary_folder_safety.h). The temporary folder
# is resolved once, by hand, part by part: each link crossed, also one in
# where another link leads, must be root's or this user's, and each folder
# on the way it leads to must be root's or this user's, and one that others
# may write into must have the sticky bit. Otherwise a user who may rename
# what stands there could put a folder or link of their own under the name
# of one the check made. The checks then make and use their folders under
# the path resolved, which holds no link.

# Why the entry $1 makes the way unsafe, with status 1, or nothing.
unsafe_entry() {
    owner=$(stat -c %u -- "$1") && mode=$((0x$(stat -c %f -- "$1"))) || {
        printf '%s\n' "cannot look at $1"
        return 1
    }
    if [ "$owner" -ne 0 ] && [ "$owner" -ne "$(id -u)" ]; then
        printf '%s\n' "$1 is user $owner's, neither root's nor this user's ($(id -u))"
        return 1
    fi
    if [ -d "$1" ] && [ ! -L "$1" ] && [ $((mode & 022)) -ne 0 ] && [ $((mode & 01000)) -eq 0 ]; then
        printf '%s\n' "$1 may be written into by others (mode $(stat -c %a -- "$1")) and has no sticky bit"
        return 1
    fi
}

# The temporary folder $1 resolved: its path, with no link, printed; or why
# it is unsafe, and status 1 (also where its name, or where a link on the
# way leads, holds a line break, and where it is relative and the working
# folder cannot be read, or its name holds a line break). Messages are
# printed as written, backslashes too. Below a part that does not exist
# yet, the rest is taken as written (.. goes back up a part), as the folders
# made there will be. With $2 "made", the folders of that path that do not
# exist yet are made, each of mode 0700, and each must then be a folder of
# this user's; where one cannot be made, mkdir says why, nothing is printed,
# and the status is 1.
resolved_temporary_folder() {
    # A name that holds a line break is refused: the shell loses one that
    # ends a name it reads from a command, and would use another path than
    # the one it checked.
    case $1 in *'
'*)
        printf '%s\n' "its name holds a line break"
        return 1
        ;;
    esac
    case $1 in
        /*) rest=$1 ;;
        *)
            # Read whole, as a link's target below. A working folder that is
            # gone, or cannot be read, is refused: the shell's pwd may then
            # print an empty line and succeed all the same.
            rest=$(pwd -P 2>/dev/null && echo .) && rest=${rest%??} || rest=''
            case $rest in
                /*) ;;
                *)
                    printf '%s\n' "cannot tell where $1 is: the working folder cannot be read"
                    return 1
                    ;;
            esac
            case $rest in *'
'*)
                printf '%s\n' "it is read from the working folder, whose name holds a line break"
                return 1
                ;;
            esac
            rest=$rest/$1
            ;;
    esac
    why=$(unsafe_entry /) || { printf '%s\n' "$why"; return 1; }
    at='' below='' links=0
    while [ -n "$rest" ]; do
        part=${rest%%/*}
        case $rest in */*) rest=${rest#*/} ;; *) rest='' ;; esac
        case $part in
            '' | .) ;;
            ..) if [ -n "$below" ]; then below=${below%/*}; else at=${at%/*}; fi ;;
            *)
                if [ -n "$below" ] || { [ ! -e "$at/$part" ] && [ ! -L "$at/$part" ]; }; then
                    below=$below/$part
                    continue
                fi
                why=$(unsafe_entry "$at/$part") || { printf '%s\n' "$why"; return 1; }
                if [ ! -L "$at/$part" ]; then
                    at=$at/$part
                    continue
                fi
                links=$((links + 1))
                if [ "$links" -gt 40 ]; then
                    printf '%s\n' "more than 40 links on the way to $1"
                    return 1
                fi
                # Read whole: a line break at its end is kept, and refused.
                target=$(readlink -- "$at/$part" && echo .) || { printf '%s\n' "cannot read the link $at/$part"; return 1; }
                target=${target%??}
                case $target in *'
'*)
                    printf '%s\n' "the link $at/$part leads to a name that holds a line break"
                    return 1
                    ;;
                esac
                case $target in /*) at='' ;; esac
                rest=$target/$rest
                ;;
        esac
    done
    if [ "${2:-}" = made ]; then
        while [ -n "$below" ]; do
            below=${below#/}
            at=$at/${below%%/*}
            case $below in */*) below=/${below#*/} ;; *) below='' ;; esac
            if ! failed=$(mkdir -m 0700 -- "$at" 2>&1) && [ ! -e "$at" ] && [ ! -L "$at" ]; then
                printf '%s\n' "$failed" >&2
                return 1
            fi
            why=$(unsafe_entry "$at") || { printf '%s\n' "$why"; return 1; }
            if [ -L "$at" ] || [ ! -d "$at" ]; then
                printf '%s\n' "$at is no folder, where one was to be made"
                return 1
            fi
            if [ "$(stat -c %u -- "$at")" -ne "$(id -u)" ]; then
                printf '%s\n' "$at is user $(stat -c %u -- "$at")'s, made before this user ($(id -u)) could make it"
                return 1
            fi
        done
    fi
    at=$at$below
    printf '%s\n' "${at:-/}"
}

# Ends the check $1 with status 1 where the temporary folder is unsafe;
# else makes it, as the tests make it, where it does not exist yet, and sets
# TMPDIR to the path it resolves to, with no link, for all that the check
# makes and starts from here on.
take_temporary_folder() {
    if ! resolved=$(resolved_temporary_folder "${TMPDIR:-/tmp}" ${TMPDIR:+made}); then
        [ -z "$resolved" ] || printf '%s\n' "$1: the temporary folder ${TMPDIR:-/tmp} (TMPDIR) is unsafe: $resolved" >&2
        exit 1
    fi
    export TMPDIR="$resolved"
}
