#!/bin/bash
# Builds the Debian package from a build folder (the suite's own build) into a
# temporary folder and checks what it holds: its name, its control fields,
# the files a user gets, the private platform that the programs find, the
# manual pages and the desktop entry. Usage: check_package.sh BUILD_DIR
set -uo pipefail
build=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/orbilo-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || { echo "FAIL: no version in $build/CPackConfig.cmake" >&2; exit 1; }
arch=$(dpkg --print-architecture)
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack" >&2
  exit 1
fi
deb=$work/out/orbilo_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$work/out" >&2; echo "FAIL: no $deb" >&2; exit 1; }

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orbilo ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
# Linked (found by dpkg-shlibdeps) and opened at run time (named by us).
for package in libc6 libstdc++6 libpng16-16 'libicu[0-9]*' libsqlite3-0 libfontconfig1 libfreetype6 libx11-6 \
               libx11-xcb1 libxcb1 libxext6 adwaita-icon-theme fonts-dejavu-core; do
  # shellcheck disable=SC2053
  printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$package" ||
    fail "Depends lacks $package: $depends"
done
# No maintainer scripts: dpkg -r leaves nothing behind.
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
  [ -e "$work/control/$script" ] && fail "the package has a $script script"
done

# The files.
dpkg-deb -c "$deb" | awk '{print $1, $6}' | sed 's| \./| /|' >"$work/contents"
expect() {  # expect MODE PATH: the entry is there, with that file type and mode
  grep -qxF -- "$1 $2" "$work/contents" || fail "missing $1 $2 (has: $(grep " $2\$" "$work/contents"))"
}
for tool in orbilo devctl devshell menutree; do expect -rwxr-xr-x "/usr/bin/$tool"; done
expect -rw-r--r-- /usr/lib/orbilo/platform/libdevice.so
for program in kivra.exe kivset.exe peghelp; do expect -rwxr-xr-x "/usr/lib/orbilo/programs/$program"; done
for file in kivra.htm kivra.dll; do expect -rw-r--r-- "/usr/lib/orbilo/programs/$file"; done
expect -rw-r--r-- /usr/share/applications/orbilo.desktop
expect -rw-r--r-- /usr/share/icons/hicolor/48x48/apps/orbilo.png
expect -rw-r--r-- /usr/share/icons/hicolor/scalable/apps/orbilo.svg
for page in orbilo devctl devshell menutree; do expect -rw-r--r-- "/usr/share/man/man1/$page.1.gz"; done
# Nothing of the build (tests, benchmarks, headers) goes in, and nothing
# outside /usr.
grep -v ' /usr/' "$work/contents" | grep -q . && fail "files outside /usr: $(grep -v ' /usr/' "$work/contents")"
grep -Eq 'test_|bench_|screen_peer|\.h$|\.a$' "$work/contents" && fail "build files in the package"

dpkg-deb -x "$deb" "$work/root"
root=$work/root

# Every program finds the platform in its private folder, also from its copy
# inside a device: an absolute run path, not the build folder's.
for binary in usr/bin/devctl usr/bin/devshell usr/bin/menutree usr/lib/orbilo/programs/kivra.exe \
              usr/lib/orbilo/programs/kivset.exe usr/lib/orbilo/programs/peghelp; do
  paths=$(readelf -d "$root/$binary" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
  [ "$paths" = /usr/lib/orbilo/platform ] || fail "$binary has run path '$paths'"
  readelf -d "$root/$binary" | grep -q 'NEEDED.*\[libdevice\.so\]' || fail "$binary does not load libdevice.so"
done

# The command answers for itself.
"$root/usr/bin/orbilo" --help >"$work/help" 2>&1 || fail "orbilo --help exits with $?"
grep -q -- '--device DIR' "$work/help" || fail "orbilo --help does not list --device: $(cat "$work/help")"
"$root/usr/bin/orbilo" --version | grep -qx "orbilo $version" || fail "orbilo --version"
"$root/usr/bin/orbilo" --no-such-option 2>/dev/null
[ $? = 64 ] || fail "orbilo with a wrong option does not exit with 64"
grep -q "^programs='/usr/lib/orbilo/programs'$" "$root/usr/bin/orbilo" || fail "orbilo does not look in /usr/lib/orbilo/programs"

# The manual pages: gzip, each with its exit codes, none with a placeholder left.
for page in orbilo devctl devshell menutree; do
  file=$root/usr/share/man/man1/$page.1.gz
  text=$(gzip -dc "$file") || { fail "$page.1.gz is not gzip"; continue; }
  grep -q '^\.SH EXIT STATUS' <<<"$text" || fail "$page(1) has no EXIT STATUS"
  grep -q '^\.SH OPTIONS' <<<"$text" || fail "$page(1) has no OPTIONS"
  grep -q '@[A-Z_]*@' <<<"$text" && fail "$page(1) keeps a placeholder"
  if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z <<<"$text" 2>&1)
    [ -z "$warnings" ] || fail "$page(1): $warnings"
  fi
done

# The desktop entry starts the command with the icon the package brings.
desktop=$root/usr/share/applications/orbilo.desktop
grep -qx 'Exec=orbilo' "$desktop" || fail "orbilo.desktop does not start orbilo"
grep -qx 'Icon=orbilo' "$desktop" || fail "orbilo.desktop has another icon"
grep -qx 'Type=Application' "$desktop" || fail "orbilo.desktop is not an application"
if command -v desktop-file-validate >/dev/null; then
  problems=$(desktop-file-validate "$desktop" 2>&1)
  [ -z "$problems" ] || fail "orbilo.desktop: $problems"
fi
png=$root/usr/share/icons/hicolor/48x48/apps/orbilo.png
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "orbilo.png is not a PNG"
[ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = "0 0 0 48 0 0 0 48" ] || fail "orbilo.png is not 48 x 48"
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/orbilo.svg" || fail "orbilo.svg is not SVG"

if [ $failures != 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "orbilo_${version}_${arch}.deb: all checks passed"
