#!/usr/bin/env bash
# Follows README.md word for word on fresh minimal Debian roots (debootstrap --variant=minbase),
# once as root and once as a plain user, each in a root of its own, and checks what it promises:
#
#   - the source from a clone (the README's "git clone URL", URL a bare clone of this checkout's
#     HEAD: commit first), after "apt update && apt install git";
#   - "./run tri2brush" installs what it needs (root) or names it (plain user); "Try it" typed at
#     a real terminal (tmux) shows exactly the README's transcript; "man -l" after
#     "apt install man-db";
#   - "./run install" and "./run uninstall" into /usr/local (root), ~/.local (user) and a stage
#     leave nothing behind, and the uninstall refuses the dangerous cases: no record, a changed
#     file, a staged install taken for the live one; "./run install PREFIX=/usr" does not
#     replace the files of the installed Debian package;
#   - "./run package" refuses the README's placeholder, makes a package that lintian --pedantic
#     finds no error or warning in, that apt installs and dpkg -r removes, and that is the same
#     byte for byte from two folders, under the umasks 0022 and 0002, as root and as the user,
#     with one contact.
#
#   tests/debian_readme.sh [WORK]      as root; WORK (default /tmp/debian_readme) is made anew
#
# Needs root, a Debian mirror (MIRROR, default http://deb.debian.org/debian; SUITE, default this
# machine's release), debootstrap (installed when missing), tmux and git. Takes about 4 minutes
# here; with RUN_TESTS=1 each root also runs "./run test" (the test tools installed by root
# first), some 20 minutes more. Not run by ./run test. Prints one line a check and a count at the
# end; exits 1 when a check failed. Everything the roots printed is in WORK/log; the roots stay
# in WORK, unmounted, for a look.
set -euo pipefail
source_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:-/tmp/debian_readme}
mirror=${MIRROR:-http://deb.debian.org/debian}
suite=${SUITE:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
contact="Tri Tester <tri.tester@example.net>"
# The README's placeholder, which ./run package refuses.
placeholder="Your Name <you@example.org>"
user=level
# Builds and tests in the roots take four jobs: the machine is shared.
jobs=4

if [ "$(id -u)" -ne 0 ]; then
    echo "debian_readme.sh: run as root (debootstrap and chroot need it)" >&2
    exit 2
fi
for tool in tmux git; do
    if ! command -v "$tool" >/dev/null; then
        echo "debian_readme.sh: $tool is needed" >&2
        exit 2
    fi
done
if ! command -v debootstrap >/dev/null; then
    apt-get install -y -q --no-install-recommends debootstrap
fi

# ---- the work folder, the roots, and leaving them ----

roots=()
# Each terminal has a tmux server of its own: one that is ending could take a new session with it.
terminals=0
tmux_server=debian-readme-$$-0
# mounted ROOT: the file systems mounted below ROOT, deepest first.
mounted() { findmnt -R -n -l -o TARGET --target "$1" | awk -v r="$1" 'index($0, r "/") == 1' | sort -r; }
leave_roots() {
    local root pid target
    tmux -L "$tmux_server" kill-server 2>/dev/null || true
    for root in "${roots[@]}"; do
        # What the checks started inside the root and left running (a dirmngr, say).
        for pid in $(ls /proc | grep -E '^[0-9]+$'); do
            if [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ]; then
                kill "$pid" 2>/dev/null || true
            fi
        done
        sleep 1
        for target in $(mounted "$root"); do umount "$target" || umount -l "$target"; done
    done
}
trap leave_roots EXIT

if [ -e "$work" ]; then
    if [ -n "$(mounted "$(realpath "$work")")" ]; then
        echo "debian_readme.sh: something is still mounted below $work" >&2
        exit 2
    fi
    rm -rf --one-file-system -- "$work"
fi
mkdir -p "$work"
work=$(realpath "$work")
log=$work/log
: >"$log"

# The commit both roots clone, taken once: a commit made meanwhile must not reach one root alone.
git clone -q --bare "$source_root" "$work/source.git"
echo "the source: $(git -C "$work/source.git" log --oneline -1)"

passed=0
failed=0
# check WHAT COMMAND...: runs the command (its output into the log) and counts it.
check() {
    local what=$1
    shift
    echo "=== $what" >>"$log"
    if "$@" >>"$log" 2>&1; then
        passed=$((passed + 1))
        echo "ok      $what"
    else
        failed=$((failed + 1))
        echo "FAILED  $what (see $log)"
    fi
}

# make_root NAME WHO: a fresh minimal Debian in WORK/NAME, in root, with /proc, its own
# pseudo-terminals and /dev/shm, the machine's name servers, the plain user, and the repository
# for WHO to clone.
make_root() {
    root=$work/$1
    debootstrap --variant=minbase "$suite" "$root" "$mirror" >>"$log" 2>&1
    roots+=("$root")
    mount -t proc proc "$root/proc"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
    ln -sf pts/ptmx "$root/dev/ptmx"
    mount -t tmpfs tmpfs "$root/dev/shm"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    chroot "$root" useradd -m -s /bin/bash "$user"
    # The repository the README's "git clone URL" reaches: a bare clone of this checkout.
    # It is WHO's own, as a remote one would be: git refuses a local repository of another user.
    cp -a "$work/source.git" "$root/srv/tri2brush-tools.git"
    chroot "$root" chown -R "$2:" /srv/tri2brush-tools.git
    # The interactive shell the terminal checks type into, with a plain prompt and no history.
    cat >"$root/usr/local/bin/readme-shell" <<EOF
#!/bin/sh
export PS1='\$ ' HISTFILE= CMAKE_BUILD_PARALLEL_LEVEL=$jobs
exec bash --norc --noprofile -i
EOF
    chmod 755 "$root/usr/local/bin/readme-shell"
}

# as ROOT WHO COMMAND: the shell command in the root, in a login shell of WHO (root or the user),
# as a person who logged in would run it.
as() {
    chroot "$1" /bin/su -l "$2" -c "export CMAKE_BUILD_PARALLEL_LEVEL=$jobs; $3"
}

# ---- typing at a real terminal ----

# terminal ROOT WHO: a tmux pane 100 x 50 with the interactive shell of WHO in the root. su
# --pty gives it a terminal of its own: without it, su detaches a plain user's command from the
# terminal, and the shell has no job control.
terminal() {
    tmux -L "$tmux_server" kill-server 2>/dev/null || true
    terminals=$((terminals + 1))
    tmux_server=debian-readme-$$-$terminals
    tmux -L "$tmux_server" -f /dev/null start-server \; set-option -g remain-on-exit on \; \
        new-session -d -x 100 -y 50 "chroot '$1' /bin/su --pty -l '$2' -c readme-shell"
}
screen_rows() { tmux -L "$tmux_server" capture-pane -p -S - | sed 's/ *$//'; }
last_row() { screen_rows | sed '/^$/d' | tail -n 1; }
type_line() { tmux -L "$tmux_server" send-keys -l -- "$1" && tmux -L "$tmux_server" send-keys Enter; }
# wait_for_last_row ROW SECONDS
wait_for_last_row() {
    local deadline=$((SECONDS + $2))
    while [ "$(last_row)" != "$1" ]; do
        if [ $SECONDS -gt "$deadline" ]; then
            echo "waited in vain for the last row \"$1\"; the screen:"
            screen_rows
            return 1
        fi
        sleep 0.2
    done
}

# The README's transcript under a heading: the text block's lines.
transcript() {
    awk -v heading="## $1" '
        $0 == heading { under = 1; next }
        under && /^## / { exit }
        under && /^```text$/ { inside = 1; next }
        under && inside && /^```$/ { exit }
        inside { print }' "$source_root/README.md"
}

# The questions the programs ask; the rest of a transcript row after one is typed.
questions=(" Input RAW file: " "Make even? " "Keep decimal points? " " Input MAP file: ")

# type_transcript HEADING: types the commands ("$ " rows) of the README's transcript, and each
# answer once its question waits, then compares the whole screen with the transcript.
type_transcript() {
    local row question answered deadline
    while IFS= read -r row; do
        if [[ $row == '$ '* ]]; then
            wait_for_last_row '$' 600 || return 1
            type_line "${row#\$ }"
            continue
        fi
        answered=0
        for question in "${questions[@]}"; do
            [[ $row == "$question"* ]] || continue
            # An answer given as an argument shows at once; one to type waits at its question.
            deadline=$((SECONDS + 600))
            while ! screen_rows | grep -qxF -- "$row"; do
                if [ "$(last_row)" = "${question% }" ] && [ $answered -eq 0 ]; then
                    type_line "${row#"$question"}"
                    answered=1
                fi
                if [ $SECONDS -gt "$deadline" ]; then
                    echo "no row \"$row\"; the screen:"
                    screen_rows
                    return 1
                fi
                sleep 0.2
            done
        done
    done < <(transcript "$1")
    wait_for_last_row '$' 600 || return 1
    diff <(transcript "$1"; echo '$') <(screen_rows | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}')
}

# ---- the checks ----

# started ROOT WHO: the README's first steps: git, the clone, and "./run tri2brush" at the
# terminal, quit with Enter at its first question (root: it installs what it needs first; the
# user: it names what is missing, root installs it as the README says, and the user starts again).
started() {
    local root=$1 who=$2
    echo y | as "$root" root "apt update && apt install git" || return 1
    as "$root" "$who" "git clone /srv/tri2brush-tools.git ~/tri2brush-tools" || return 1
    terminal "$root" "$who"
    wait_for_last_row '$' 60 || return 1
    type_line "cd ~/tri2brush-tools && ./run tri2brush"
    if [ "$who" != root ]; then
        wait_for_last_row '$' 120 || return 1
        screen_rows | grep -qxF "run: missing packages: g++ cmake ninja-build (install them, or run as root on Debian)" ||
            return 1
        echo y | as "$root" root "apt install g++ cmake ninja-build" || return 1
        type_line "./run tri2brush"
    fi
    wait_for_last_row " Input RAW file:" 1200 || return 1
    tmux -L "$tmux_server" send-keys Enter
    wait_for_last_row '$' 60
}

# try_it ROOT WHO: the README's "Try it", typed, screen for screen.
try_it() {
    terminal "$1" "$2"
    type_transcript "Try it"
}

# manual_pages ROOT WHO: man is not there until man-db is installed; then man -l shows the page.
manual_pages() {
    local root=$1 who=$2
    if as "$root" "$who" "command -v man"; then
        echo "man is there before man-db is installed"
        return 1
    fi
    echo y | as "$root" root "apt install man-db" || return 1
    as "$root" "$who" "cd ~/tri2brush-tools && man -l man/tri2brush.1 | head -n 5 | grep -q TRI2BRUSH &&
        man -l man/brush2tri.1 | head -n 5 | grep -q BRUSH2TRI"
}

# listing ROOT PATH: every entry below the path in the root, with its type, sorted; the
# checkouts aside, whose build folders the install uses.
listing() {
    (cd "$1" && find ".$2" -name tri2brush-tools -prune -o -printf '%y %p\n' 2>/dev/null | sort)
}

# installed_and_gone ROOT WHO PREFIX [DESTDIR]: ./run install, the programs on the PATH of a new
# login (for a live install) with their manual pages, then ./run uninstall, after which the
# destination is as it was and no record is left.
installed_and_gone() {
    local root=$1 who=$2 prefix=$3 destdir=${4:-} settings before after top
    settings="PREFIX=$prefix${destdir:+ DESTDIR=$destdir}"
    [ "$prefix" = /usr/local ] && [ -z "$destdir" ] && settings=""
    top=$(as "$root" "$who" "echo ${destdir:-$prefix}")
    before=$(listing "$root" "$(dirname "$top")")
    as "$root" "$who" "cd ~/tri2brush-tools && ./run install $settings" || return 1
    if [ -z "$destdir" ]; then
        # Root's login does not put ~/.local/bin on the PATH: the README's export does.
        local path=""
        [ "$who" = root ] && [ "$prefix" != /usr/local ] && path='export PATH="$HOME/.local/bin:$PATH";'
        as "$root" "$who" "$path"'test "$(command -v tri2brush)" = '"$prefix"'/bin/tri2brush &&
            tri2brush --version | head -n 1 && man -w brush2tri' || return 1
    fi
    as "$root" "$who" "cd ~/tri2brush-tools && ./run uninstall $settings" || return 1
    after=$(listing "$root" "$(dirname "$top")")
    diff <(echo "$before") <(echo "$after") || return 1
    as "$root" "$who" "test ! -e ~/tri2brush-tools/build/installs"
}

# refused EXPECTED_MESSAGE ROOT WHO COMMAND: the command fails with status 1 and says so.
refused() {
    local message=$1 output status=0
    output=$(as "$2" "$3" "$4" 2>&1) || status=$?
    echo "$output"
    [ $status -eq 1 ] && grep -qF -- "$message" <<<"$output"
}

# dangerous_cases ROOT: with the Debian package installed, a staged install of the same files:
# the live uninstall has no record and removes nothing, the live install does not replace the
# package's files, the staged uninstall removes the stage alone; dpkg -V finds every file of
# the package as it was after each.
dangerous_cases() {
    local root=$1 in_source="cd ~/tri2brush-tools &&"
    as "$root" root "$in_source ./run install PREFIX=/usr DESTDIR=/tmp/stage" || return 1
    refused "run: no install into /usr is recorded" "$root" root \
        "$in_source ./run uninstall PREFIX=/usr" || return 1
    as "$root" root "dpkg -V tri2brush-tools && test -x /usr/bin/tri2brush" || return 1
    refused "belongs to the Debian package tri2brush-tools" "$root" root \
        "$in_source ./run install PREFIX=/usr" || return 1
    as "$root" root "dpkg -V tri2brush-tools" || return 1
    as "$root" root "$in_source ./run uninstall PREFIX=/usr DESTDIR=/tmp/stage" || return 1
    as "$root" root "test ! -e /tmp/stage && dpkg -V tri2brush-tools && test -x /usr/bin/tri2brush"
}

# changed_file_refused ROOT WHO: an installed file changed: the uninstall removes nothing; once
# installed again it removes all.
changed_file_refused() {
    local root=$1 who=$2 in_source="cd ~/tri2brush-tools &&"
    as "$root" "$who" "$in_source ./run install PREFIX=\$HOME/.local && echo >>~/.local/bin/tri2brush" ||
        return 1
    refused "differs from what was installed" "$root" "$who" \
        "$in_source ./run uninstall PREFIX=\$HOME/.local" || return 1
    as "$root" "$who" "test -f ~/.local/bin/tri2brush && test -f ~/.local/bin/brush2tri" || return 1
    as "$root" "$who" "$in_source ./run install PREFIX=\$HOME/.local && ./run uninstall PREFIX=\$HOME/.local &&
        test ! -e ~/.local"
}

# packaged ROOT WHO FOLDER UMASK: ./run package with the contact in a clone at FOLDER (the
# checkout when it is ~/tri2brush-tools), cloned and built under the umask; the package's path.
packaged() {
    local root=$1 who=$2 folder=$3 mask=$4
    as "$root" "$who" "umask $mask && { test -d $folder || git clone -q /srv/tri2brush-tools.git $folder; } &&
        cd $folder && PACKAGE_CONTACT='$contact' ./run package" >>"$log" 2>&1 || return 1
    as "$root" "$who" "ls $folder/build/tri2brush-tools_*_*.deb"
}

# the_package ROOT WHO: the placeholder refused; the package made, judged by lintian, installed
# with apt from the user's folder by root, removed with dpkg -r; made again elsewhere under the
# other umask, the same bytes. Leaves the package installed for the dangerous cases.
the_package() {
    local root=$1 who=$2 deb other lint
    if [ "$who" != root ]; then
        refused "run: missing packages: dpkg-dev file" "$root" "$who" \
            "cd ~/tri2brush-tools && PACKAGE_CONTACT='$contact' ./run package" || return 1
        echo y | as "$root" root "apt install dpkg-dev file" || return 1
    fi
    refused 'is a placeholder' "$root" "$who" \
        "cd ~/tri2brush-tools && PACKAGE_CONTACT='$placeholder' ./run package" || return 1
    deb=$(packaged "$root" "$who" "~/tri2brush-tools" 0022) || return 1
    cp "$root$deb" "$work/$(basename "$root").deb"
    echo y | as "$root" root "apt install lintian" || return 1
    lint=$(as "$root" "$who" "lintian --pedantic --display-info '$deb'") || return 1
    echo "$lint"
    if grep -qE '^(E|W): ' <<<"$lint"; then return 1; fi
    echo y | as "$root" root "cd $(dirname "$(dirname "$deb")") && apt install ./build/tri2brush-tools_*_*.deb" ||
        return 1
    as "$root" "$who" "tri2brush --version && dpkg -V tri2brush-tools && dpkg -s tri2brush-tools | grep -qF 'Maintainer: $contact'" ||
        return 1
    other=$(packaged "$root" "$who" "/tmp/checkouts/of/another/tri2brush-tools" 0002) || return 1
    cmp "$root$deb" "$root$other"
}

# removed ROOT: dpkg -r takes the package's files away.
removed() {
    as "$1" root "dpkg -r tri2brush-tools && test ! -e /usr/bin/tri2brush && test ! -e /usr/share/man/man1/tri2brush.1.gz"
}

# the_tests ROOT WHO: ./run test, as root at once, as the user once root has installed the
# test tools the run script names.
the_tests() {
    local root=$1 who=$2 packages
    if [ "$who" != root ]; then
        packages=$(as "$root" "$who" "cd ~/tri2brush-tools && ./run test" 2>&1 |
            sed -n 's/^run: missing packages: \(.*\) (install them.*/\1/p')
        echo "missing for the tests: $packages"
        if [ -n "$packages" ]; then echo y | as "$root" root "apt install $packages" || return 1; fi
    fi
    as "$root" "$who" "cd ~/tri2brush-tools && ./run test"
}

walk() {
    local name=$1 who=$2 failed_before=$failed
    echo "--- a fresh minimal Debian ($suite), as $who"
    make_root "$name" "$who"
    check "$who: git, the clone, ./run tri2brush" started "$root" "$who"
    # Without the source and a build nothing else can be followed.
    if [ "$failed" -gt "$failed_before" ]; then return; fi
    check "$who: Try it, typed, shows the README's transcript" try_it "$root" "$who"
    check "$who: man -l after apt install man-db" manual_pages "$root" "$who"
    if [ "$who" = root ]; then
        check "root: ./run install and uninstall into /usr/local leave nothing" \
            installed_and_gone "$root" root /usr/local
    fi
    check "$who: ./run install and uninstall into ~/.local leave nothing" \
        installed_and_gone "$root" "$who" "\$HOME/.local"
    check "$who: a staged install and its uninstall leave nothing" \
        installed_and_gone "$root" "$who" /usr /tmp/stage
    check "$who: no uninstall of a changed file" changed_file_refused "$root" "$who"
    check "$who: the package: placeholder refused, lintian, apt, two folders and umasks" \
        the_package "$root" "$who"
    if [ "$who" = root ]; then
        check "root: staged and live installs beside the package" dangerous_cases "$root"
    fi
    check "$who: dpkg -r removes the package" removed "$root"
    if [ "${RUN_TESTS:-0}" = 1 ]; then
        check "$who: ./run test" the_tests "$root" "$who"
    fi
}

start=$SECONDS
walk as-root root
walk as-user "$user"
check "the package is the same made by root and by the user" cmp "$work/as-root.deb" "$work/as-user.deb"
echo "$passed passed, $failed failed ($((SECONDS - start)) s)"
[ "$failed" -eq 0 ]
