#!/usr/bin/env python3
"""Reads strace -f logs (file, network and process calls) and reports every
call by which the traced programs wrote to the file system or reached for the
network: an open that may create or write a file, mkdir, rename, unlink,
link, chmod, truncate and the like, outside /dev and /proc; and any socket
other than a local (AF_UNIX) one. Exits 1 when there is any. Calls that
failed changed nothing (Qt, for one, asks for the runtime folder with a mkdir
that fails because the folder is there); they are listed, not counted.

With --allow FILE (repeatable) a session may write those files, and only
the way a safe save writes them: an unnamed temporary file in the file's
folder linked in at its name, or a temporary file beside it
("FILE.XXXXXX") renamed onto it.

With --allow-folder DIR (repeatable) a session may make that folder (the
card index's, which the first card saved brings into being).

usage: trace_check.py [--allow FILE]... [--allow-folder DIR]... LOG...
"""
import codecs
import os
import re
import sys

# Calls that change the file system whatever their flags.
CHANGING = {
    "mkdir", "mkdirat", "rename", "renameat", "renameat2", "unlink", "unlinkat", "rmdir",
    "link", "linkat", "symlink", "symlinkat", "chmod", "fchmodat", "chown", "lchown", "fchownat",
    "truncate", "utime", "utimes", "utimensat", "futimesat", "mknod", "mknodat", "creat",
    "setxattr", "lsetxattr", "removexattr", "lremovexattr",
}
OPENS = {"open", "openat", "openat2"}
WRITE_FLAGS = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE")
# pid, call name, arguments, result
CALL = re.compile(r"^(?:\[pid\s+)?(\d+)\]?\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)(.*)$")
PATH = re.compile(r'"((?:[^"\\]|\\.)*)"')
HARMLESS = ("/dev/", "/proc/")


def harmless(path):
    return path.startswith(HARMLESS) or path in ("/dev", "/proc")


def unescape(path):
    """A path as strace writes it (octal escapes for bytes beyond ASCII) as text."""
    return codecs.escape_decode(path.encode())[0].decode("utf-8", "replace")


def allowed_write(name, args, paths, allow, folders=()):
    """Whether a call that writes is one step of a safe save of an allowed file,
    or makes an allowed folder."""
    if not paths:
        return False
    if name in ("mkdir", "mkdirat"):
        real = [unescape(p) for p in paths if not harmless(p)]
        return len(real) == 1 and real[0] in folders
    if not allow:
        return False
    real = [unescape(p) for p in paths if not harmless(p)]
    if name in OPENS and "O_TMPFILE" in args:
        return len(real) == 1 and real[0] in {os.path.dirname(a) for a in allow}
    if name in OPENS or name in ("linkat", "link", "rename", "renameat", "renameat2", "unlink", "unlinkat"):
        return bool(real) and all(
            any(p == a or p.startswith(a + ".") for a in allow) for p in real)
    return False


UNFINISHED = re.compile(r"^(\d+)\s+(.*) <unfinished \.\.\.>$")
RESUMED = re.compile(r"^(\d+)\s+<\.\.\. \w+ resumed>(.*)$")


def calls(log):
    """The log's lines, with calls that other threads interrupted joined up."""
    pending = {}
    for line in open(log, encoding="utf-8", errors="replace"):
        line = line.strip()
        m = UNFINISHED.match(line)
        if m:
            pending[m.group(1)] = m.group(2)
            continue
        m = RESUMED.match(line)
        if m and m.group(1) in pending:
            line = f"{m.group(1)} {pending.pop(m.group(1))}{m.group(2)}"
        yield line


def check(log, faults, failed, notes, allow=(), folders=()):
    for line in calls(log):
        m = CALL.match(line)
        if not m:
            continue
        _, name, args, result, _ = m.groups()
        paths = PATH.findall(args)
        # An attempt that failed changed nothing.
        out = failed if result != "?" and int(result) < 0 else faults
        if name in OPENS and WRITE_FLAGS.search(args):
            if not paths or not harmless(paths[0]):
                if not allowed_write(name, args, paths, allow, folders):
                    out.append(f"{log}: {line.strip()}")
        elif name in CHANGING:
            if not paths or not all(harmless(p) for p in paths):
                if not allowed_write(name, args, paths, allow, folders):
                    out.append(f"{log}: {line.strip()}")
        elif name in ("socket", "socketpair"):
            if "AF_UNIX" not in args and "AF_LOCAL" not in args:
                out.append(f"{log}: {line.strip()}")
        elif name in ("connect", "sendto", "bind") and re.search(r"AF_INET6?\b", args):
            out.append(f"{log}: {line.strip()}")
        elif name in OPENS and result != "?" and int(result) >= 0 and paths:
            notes.add(paths[0])


def main():
    faults, failed, opened = [], [], set()
    args, allow, folders = sys.argv[1:], [], []
    while len(args) >= 2 and args[0] in ("--allow", "--allow-folder"):
        (allow if args[0] == "--allow" else folders).append(args[1])
        args = args[2:]
    for log in args:
        check(log, faults, failed, opened, allow, folders)
    for f in failed:
        print("failed, so harmless:", f)
    for f in faults:
        print("WRITES OR NETWORK:", f)
    print(f"{len(opened)} distinct files opened for reading, {len(faults)} writes or network calls")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
