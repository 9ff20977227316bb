#!/usr/bin/env bash
# Unmounts NTFS test volumes (/tmp/zal-ntfs-*) whose test program has died without unmounting them.
# Volumes of test programs still running are left alone.
set -u
grep -E ' fuse(blk)? ' /proc/self/mountinfo 2>/dev/null | awk '{print $5}' | grep '^/tmp/zal-ntfs-' |
while read -r mnt; do
    owner=$(cat "$(dirname "$mnt")/owner.pid" 2>/dev/null || echo 0)
    if [ "$owner" -gt 0 ] && kill -0 "$owner" 2>/dev/null; then
        continue
    fi
    umount "$mnt" 2>/dev/null || fusermount3 -u "$mnt" 2>/dev/null || umount -l "$mnt" 2>/dev/null
    rm -rf "$(dirname "$mnt")"
done
exit 0
