# Sourced by the temporary folder checks (not run): how they open their
# folders to the user who runs the program's copy.

# Opens the folder $1 to user 65534, who goes through it to the program's
# copy, through group 65534 (on Debian also the primary group of _apt and
# sync), and to root (root's, group 65534, mode 0710), as the tests open
# theirs; to no one else where the check does not run as root.
open_to_runner() {
    if [ "$(id -u)" -eq 0 ]; then
        chown 0:65534 "$1" && chmod 0710 "$1"
    else
        chmod 0700 "$1"
    fi
}
