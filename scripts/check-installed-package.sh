#!/usr/bin/env bash
# Installs the Debian package that scripts/make-deb.sh made, uses it as an ordinary user
# would, and removes it again; run as root on a machine of its own (CI). Checks, each printed:
#   - the user's first zelvan-drive run reads STARTUP.XML from a synthetic card in the home
#     folder through the main window's button and the file dialog; the configuration lands in
#     ~/.config/zelvan/Zelvan.ini, never beside the installed program;
#   - a second run finds the card's folder again, read back from that configuration;
#   - zelvan and zelvan-drive --version and --help work without a display;
#   - apt-get purge leaves none of the package's files, and nothing of ours in /usr, /etc or
#     /var/lib.
# The user runs with a clean environment (its own HOME, no XDG_* of root's) and the card host
# set to a closed port on 127.0.0.1, so nothing looks for the card's default name.
#   scripts/check-installed-package.sh [BUILD_DIR]     (default build/)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
user=zelvan-check
card_host=127.0.0.1:9

if [[ $(id -u) -ne 0 ]]; then
  echo "check-installed-package: run as root (it installs a package and adds a user)" >&2
  exit 1
fi
debs=("$build"/package/zelvan_*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f "${debs[0]}" ]]; then
  echo "check-installed-package: no single package in $build/package; run scripts/make-deb.sh" >&2
  exit 1
fi
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)

failures=0
pass() { echo "  ok: $*"; }
fail() { echo "  FAIL: $*"; failures=$((failures + 1)); }
check() { printf '\ncheck: %s\n' "$*"; }
indent() { sed 's/^/    /'; }
# expect PASS_TEXT FAIL_TEXT COMMAND...: the check passes when the command succeeds.
expect() {
  local passed=$1 failed=$2
  shift 2
  if "$@"; then pass "$passed"; else fail "$failed"; fi
}
# says / says_not PATTERN: whether the last program's output has a line matching PATTERN.
says() { grep -Eq "$1" <<<"$out"; }
says_not() { ! says "$1"; }

cleanup() {
  if id "$user" >/dev/null 2>&1; then userdel -r "$user" 2>/dev/null || true; fi
  if dpkg-query -W -f='${Status}' zelvan 2>/dev/null | grep -q 'ok installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq zelvan >/dev/null || true
  fi
}
trap cleanup EXIT

check "apt-get install $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o Dpkg::Use-Pty=0 "$deb"
mapfile -t installed < <(dpkg-query -L zelvan | while IFS= read -r path; do
  [[ -d "$path" ]] || echo "$path"
done)
printf '  %s\n' "${installed[@]}"

if id "$user" >/dev/null 2>&1; then userdel -r "$user"; fi
useradd -m "$user"
home=$(getent passwd "$user" | cut -d : -f 6)
card="$home/card"
"$build/make-sample-card" "$card" >/dev/null
chown -R "$user:" "$card"

# as_user COMMAND...: runs the command as the user, in the home folder, with nothing of our
# environment but what a login would set.
as_user() {
  runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/sh \
    PATH=/usr/bin:/bin LANG=C.UTF-8 ZELVAN_CARD_HOST="$card_host" env -C "$home" "$@"
}

# drive NAME SCRIPT_LINES...: runs /usr/bin/zelvan-drive on the lines; prints its output, which
# is left in $out.
drive() {
  local name=$1
  shift
  printf '%s\n' "$@" >"$home/$name.drive"
  chown "$user:" "$home/$name.drive"
  local status=0
  out=$(as_user /usr/bin/zelvan-drive "$name.drive" 2>&1) || status=$?
  indent <<<"$out"
  [[ $status -eq 0 ]] || fail "zelvan-drive ended with status $status"
}

check "first run: 読込み (button 4) reads $card/STARTUP.XML through the file dialog"
drive first "file $card/STARTUP.XML" "click 4" "doc" "close"
expect "the file dialog took the card's file" "the file dialog did not take $card/STARTUP.XML" \
  says "^file .* -> \"$card/STARTUP.XML\"$"
expect "the document holds the card's STARTUP.XML" "the document holds no STARTUP.XML" \
  says "^doc .*startupPath=\"$card/STARTUP.XML\" startupLength=[1-9]"
expect "no message box" "a message box came up" says_not '^message '

check "the configuration is the user's: ~$user/.config/zelvan/Zelvan.ini, none in /usr/bin"
config="$home/.config/zelvan/Zelvan.ini"
expect "$config exists" "$config does not exist" test -f "$config"
if [[ -f "$config" ]]; then indent <"$config"; fi
expect "no /usr/bin/Zelvan.ini" "/usr/bin/Zelvan.ini exists" test ! -e /usr/bin/Zelvan.ini

check "second run: the editor starts with the card's file, read back from Zelvan.ini"
drive second "doc" "file cancel" "click 4" "close"
expect "the document starts with $card/STARTUP.XML" "the document does not know the card's file" \
  says "^doc .*startupPath=\"$card/STARTUP.XML\""
expect "the file dialog starts in $card" "the file dialog does not start in $card" \
  says "^file .* folder=\"$card/?\" -> cancel$"

check "--help and --version of both programs, without a display"
errors=$(mktemp)
for program in zelvan zelvan-drive; do
  for option in --help --version; do
    status=0
    out=$(as_user env -u DISPLAY -u WAYLAND_DISPLAY "/usr/bin/$program" "$option" 2>"$errors") ||
      status=$?
    if [[ -n "$out" ]]; then indent <<<"$out"; fi
    sed 's/^/    stderr: /' "$errors"
    expect "$program $option exits 0" "$program $option exits $status" test "$status" -eq 0
  done
  # $out is what --version printed.
  expect "$program --version prints $version" "$program --version does not print $version" \
    says "(^|[^0-9.])${version//./\\.}([^0-9.]|$)"
done
rm -f "$errors"

check "apt-get purge zelvan removes every file it installed"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o Dpkg::Use-Pty=0 zelvan
left=0
for path in "${installed[@]}"; do
  if [[ -e "$path" || -L "$path" ]]; then
    fail "$path is still there"
    left=1
  fi
done
((left)) || pass "none of the ${#installed[@]} files is left"

check "nothing of ours in /usr, /etc or /var/lib"
ours=$(find /usr /etc /var/lib -xdev \( -iname '*zelvan*' -o -name Zelvan.ini \) 2>/dev/null || true)
expect "none" "left behind: $ours" test -z "$ours"

check "remove the user"
userdel -r "$user" 2>/dev/null
expect "$user removed" "$user is still there" test -z "$(getent passwd "$user")"

if ((failures)); then
  printf '\ncheck-installed-package: %d check(s) failed\n' "$failures"
  exit 1
fi
printf '\ncheck-installed-package: every check passed\n'
