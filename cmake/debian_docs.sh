#!/usr/bin/env bash
# The two files every Debian package carries in /usr/share/doc/PACKAGE, made from the project's
# own LICENSE and CHANGELOG.md at build time, so that neither is written twice by hand.
#
#   debian_docs.sh copyright TEMPLATE LICENSE     the machine-readable copyright file
#   debian_docs.sh changelog CHANGELOG PACKAGE CONTACT
#                                                 the changelog in Debian's format
#
# Both write to standard output. The same inputs always give the same bytes.
set -euo pipefail
export LC_ALL=C

# copyright TEMPLATE LICENSE: the template with @COPYRIGHT@ replaced by the holder line of
# LICENSE ("Copyright (c) 2026 Name" gives "2026 Name") and @LICENSE_TEXT@ by the licence's text
# from its first paragraph after that line on, as the continuation lines the format wants (one
# space in front, "." for an empty line).
copyright() {
    local template=$1 license=$2 holder text
    holder=$(sed -n 's/^Copyright ([cC]) //p' "$license" | head -n 1)
    if [ -z "$holder" ]; then
        echo "debian_docs.sh: no \"Copyright (c)\" line in $license" >&2
        exit 1
    fi
    text=$(awk 'seen && (started || NF) { started = 1; print (NF ? " " $0 : " .") }
                /^Copyright \([cC]\) / { seen = 1 }' "$license")
    # Through the environment: awk -v would take the backslashes of the text as escapes.
    HOLDER=$holder TEXT=$text awk '
        $0 == "@LICENSE_TEXT@" { print ENVIRON["TEXT"]; next }
        (k = index($0, "@COPYRIGHT@")) { $0 = substr($0, 1, k - 1) ENVIRON["HOLDER"] substr($0, k + 11) }
        { print }' "$template"
}

# changelog CHANGELOG PACKAGE CONTACT: every release of CHANGELOG.md, newest first as there.
# A release is a heading "## VERSION (YYYY-MM-DD HH:MM UTC)"; under it "### Title" headings and
# "- " items (continued on lines indented by two spaces), or plain paragraphs. A title becomes a
# "  * Title:" line with its items as "    - " below it; items outside a title and paragraphs
# become "  * " items. Bold marks (**) are dropped, back quotes kept, and the text is wrapped to
# 79 columns.
# Text before the first release is left out.
changelog() {
    local changelog=$1 package=$2 contact=$3
    PACKAGE=$package CONTACT=$contact awk '
        BEGIN { package = ENVIRON["PACKAGE"]; contact = ENVIRON["CONTACT"] }
        function wrap(first, rest, text,    words, n, k, line, out) {
            n = split(text, words, / +/)
            line = first
            out = ""
            for (k = 1; k <= n; k++) {
                if (words[k] == "") continue
                if (line != first && line != rest && length(line) + 1 + length(words[k]) > 79) {
                    out = out line "\n"
                    line = rest
                }
                line = line ((line == first || line == rest) ? "" : " ") words[k]
            }
            return out line
        }
        function flush() {
            if (item == "") return
            gsub(/\*\*/, "", item)
            if (item_nested) print wrap("    - ", "      ", item)
            else print wrap("  * ", "    ", item)
            item = ""
        }
        function rfc2822(stamp,    command, result) {
            command = "date -u -d \"" stamp "\" \"+%a, %d %b %Y %H:%M:%S +0000\""
            if ((command | getline result) <= 0) {
                print "debian_docs.sh: not a date: " stamp > "/dev/stderr"
                failed = 1
                exit 1
            }
            close(command)
            return result
        }
        function trailer() {
            flush()
            if (date != "") print "\n -- " contact "  " date
        }
        /^## / {
            trailer()
            if (!match($0, /^## [^ ]+ \([0-9-]+ [0-9:]+ UTC\)$/)) {
                print "debian_docs.sh: a release heading must read \"## VERSION (YYYY-MM-DD HH:MM UTC)\": " $0 > "/dev/stderr"
                failed = 1
                exit 1
            }
            version = $2
            stamp = $0
            sub(/^## [^ ]+ \(/, "", stamp)
            sub(/\)$/, "", stamp)
            date = rfc2822(stamp)
            if (releases++) print ""
            print package " (" version ") unstable; urgency=medium\n"
            nested = 0
            next
        }
        releases == 0 { next }
        /^### / { flush(); title = substr($0, 5); gsub(/\*\*/, "", title); print "  * " title ":"; nested = 1; next }
        /^- / { flush(); item = substr($0, 3); item_nested = nested; next }
        /^$/ { flush(); next }
        /^  / && item != "" { item = item " " substr($0, 3); next }
        { if (item == "") { item = $0; item_nested = nested } else item = item " " $0 }
        END { if (!failed) trailer(); exit failed }' "$changelog"
}

case "${1:-}" in
copyright) copyright "$2" "$3" ;;
changelog) changelog "$2" "$3" "$4" ;;
*)
    echo "usage: debian_docs.sh copyright TEMPLATE LICENSE | changelog CHANGELOG PACKAGE CONTACT" >&2
    exit 2
    ;;
esac
