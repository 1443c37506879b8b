#!/usr/bin/python3
"""seal_service_worker.py TEMPLATE.js DIST

Writes DIST/service-worker.js from the template: the list of every other file of DIST with
the SHA-256 of its content, and a version named by the hash of that list.
"""
import hashlib
import json
import os
import sys


def main():
    template, dist = sys.argv[1], sys.argv[2]
    files = {}
    for name in sorted(os.listdir(dist)):
        if name != "service-worker.js" and os.path.isfile(os.path.join(dist, name)):
            with open(os.path.join(dist, name), "rb") as f:
                files[name] = hashlib.sha256(f.read()).hexdigest()
    listing = json.dumps(files, indent=2, sort_keys=True)
    version = hashlib.sha256(listing.encode()).hexdigest()[:16]
    text = open(template, encoding="utf-8").read()
    for old, new in (("const FILES = {};", "const FILES = %s;" % listing),
                     ("'tevrolin-unpackaged'", "'tevrolin-%s'" % version)):
        if old not in text:
            sys.exit("seal_service_worker.py: %s has no %s" % (template, old))
        text = text.replace(old, new)
    with open(os.path.join(dist, "service-worker.js"), "w", encoding="utf-8") as f:
        f.write(text)
    print("service worker version tevrolin-%s over %d files" % (version, len(files)))


main()
