#!/usr/bin/env bash
# Unmounts NTFS test volumes that an interrupted test run left mounted (only ours: zal-ntfs-*).
set -u
grep -E ' fuse(blk)? ' /proc/self/mountinfo 2>/dev/null | awk '{print $5}' | grep '/zal-ntfs-' |
while read -r mnt; do
    umount "$mnt" 2>/dev/null || fusermount3 -u "$mnt" 2>/dev/null || fusermount -u "$mnt" 2>/dev/null
done
exit 0
