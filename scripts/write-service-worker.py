#!/usr/bin/python3
"""Writes the browser build's service worker for the files of the served folder.

The worker's template (plain JavaScript: its placeholders are a string and an empty object
behind a comment) gets the build's version and each file's SHA-256: the version names the
worker's cache, and since any changed file changes the worker, the browser sees a new build on
the next visit. The worker is written only when its text changes.

usage: write-service-worker.py --template service-worker.js --release 1.0.0 DIR FILE...
"""
import argparse
import hashlib
import json
import os
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True)
    parser.add_argument("--release", required=True)
    parser.add_argument("folder")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    digests = {}
    for name in args.files:
        path = os.path.join(args.folder, name)
        if not os.path.isfile(path):
            sys.exit(f"write-service-worker: {path} is missing")
        with open(path, "rb") as f:
            digests[name] = hashlib.sha256(f.read()).hexdigest()
    build = hashlib.sha256(json.dumps(digests, sort_keys=True).encode()).hexdigest()[:16]
    with open(args.template, encoding="utf-8") as f:
        text = f.read()
    for placeholder in ("@BUILD_VERSION@", "/* @BUILD_FILES@ */ {}"):
        if placeholder not in text:
            sys.exit(f"write-service-worker: {args.template} has no {placeholder}")
    text = (text.replace("@BUILD_VERSION@", f"{args.release}-{build}")
                .replace("/* @BUILD_FILES@ */ {}", json.dumps(digests, indent=2)))

    out = os.path.join(args.folder, "service-worker.js")
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
