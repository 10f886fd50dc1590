# SPDX-FileCopyrightText: The number-systems authors
# SPDX-License-Identifier: MIT
# Sourced by the scripts that read this machine's apt sources to make apt
# states and Debian roots of their own.

# apt_sources [ETC_APT]: this machine's apt source files, one a line: every
# deb822 file in sources.list.d, then sources.list where it has an entry.
# Fails with a message where there is none.
apt_sources() {
    local etc=${1:-/etc/apt} file found=
    for file in "$etc"/sources.list.d/*.sources "$etc"/sources.list; do
        [ -s "$file" ] || continue
        case $file in
            *.list) grep -Eq '^deb(-src)?[[:space:]]' "$file" || continue ;;
        esac
        echo "$file"
        found=1
    done
    if [ -z "$found" ]; then
        echo "$(basename "$0"): this machine has no apt sources: neither $etc/sources.list.d/*.sources nor" \
            "$etc/sources.list names an archive" >&2
        return 1
    fi
}
