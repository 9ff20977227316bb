#!/usr/bin/env bash
# Installs into a staging folder and checks what a desktop gets: both programs, launchers that
# desktop-file-validate accepts, hicolor icons and ZAL's polkit action; then builds both .deb files.
# Usage: install_test.sh BUILD_DIR INSTALL_PREFIX
set -euo pipefail
build=$1
prefix=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$stage/root" cmake --install "$build" >/dev/null
root="$stage/root$prefix"
for f in bin/zal bin/horvane; do
    [ -x "$root/$f" ] || fail "$f not installed"
done
for f in applications/zal.desktop applications/horvane.desktop; do
    desktop-file-validate "$root/share/$f" || fail "$f rejected by desktop-file-validate"
done
grep -qx "Exec=pkexec $prefix/bin/zal %F" "$root/share/applications/zal.desktop" \
    || fail "zal.desktop does not start ZAL through pkexec"
grep -q '^Name\[zh_TW\]=' "$root/share/applications/horvane.desktop" || fail "no Chinese name"
for icon in scalable/apps/zal.svg scalable/apps/horvane.svg 48x48/apps/zal.png 256x256/apps/zal.png; do
    [ -s "$root/share/icons/hicolor/$icon" ] || fail "icon $icon missing"
done
policy="$root/share/polkit-1/actions/org.example.velmora.zal.policy"
xmllint --noout "$policy" || fail "policy is not well-formed XML"
[ "$(xmllint --xpath 'string(//action/@id)' "$policy")" = org.example.velmora.zal ] \
    || fail "policy action id"
[ "$(xmllint --xpath 'string(//annotate[@key="org.freedesktop.policykit.exec.path"])' "$policy")" \
    = "$prefix/bin/zal" ] || fail "policy exec.path"
[ "$(xmllint --xpath 'string(//annotate[@key="org.freedesktop.policykit.exec.allow_gui"])' "$policy")" \
    = true ] || fail "policy allow_gui"
[ "$(xmllint --xpath 'string(//defaults/allow_active)' "$policy")" = auth_admin_keep ] \
    || fail "policy allow_active"

(cd "$stage" && cpack -G DEB -B "$stage/deb" --config "$build/CPackConfig.cmake" >/dev/null) \
    || fail "cpack -G DEB"
zal_deb=$(ls "$stage"/deb/velmora-zal_*.deb) || fail "no ZAL package"
horvane_deb=$(ls "$stage"/deb/velmora-horvane_*.deb) || fail "no Horvane package"
# Listings are read whole: grep -q closing the pipe early would fail them under pipefail.
zal_depends=$(dpkg-deb -f "$zal_deb" Depends)
zal_files=$(dpkg-deb -c "$zal_deb")
horvane_files=$(dpkg-deb -c "$horvane_deb")
grep -q 'ntfs-3g' <<<"$zal_depends" || fail "ZAL package does not depend on ntfs-3g"
grep -q 'libqt6widgets6' <<<"$zal_depends" || fail "ZAL package lacks Qt"
grep -q "\.$prefix/share/polkit-1/actions/org.example.velmora.zal.policy" <<<"$zal_files" \
    || fail "ZAL package lacks the policy"
grep -q "\.$prefix/bin/horvane$" <<<"$horvane_files" || fail "Horvane package lacks the program"
if grep -q "zal" <<<"$horvane_files"; then fail "Horvane package holds ZAL files"; fi
