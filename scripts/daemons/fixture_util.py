#!/usr/bin/env python3
"""Small helpers the daemon fixture scripts share.

  ports N            print N distinct free loopback TCP ports, one per line
  secret             print a fresh random password
  qbt-hash           print the qBittorrent WebUI\\Password_PBKDF2 value for $FX_PASSWORD
  wait KIND          poll until the daemon answers an authenticated request (KIND: transmission,
                     qbittorrent, aria2, http); reads FX_URL, FX_USER, FX_PASSWORD, FX_SECRET,
                     FX_PID, FX_LOG, FX_DEADLINE (seconds)

Secrets travel in the environment, never on a command line.
"""
import base64
import fcntl
import hashlib
import json
import os
import secrets
import socket
import sys
import time
import urllib.error
import urllib.parse
import urllib.request

# Ports handed out recently, shared by every fixture run on this machine: a port is free when
# picked, but taken only when the daemon binds it a moment later, so two fixtures starting at
# the same time must not be given the same one.
REGISTRY = os.path.join(os.environ.get("MORVIK_PORT_REGISTRY_DIR", "/tmp"), "morvik-fixture-ports")
REGISTRY_TTL = 120.0


def free_ports(count):
    now = time.time()
    with open(REGISTRY, "a+") as reg:
        fcntl.flock(reg, fcntl.LOCK_EX)
        reg.seek(0)
        recent = {}
        for line in reg:
            parts = line.split()
            if len(parts) == 2:
                try:
                    port, stamp = int(parts[0]), float(parts[1])
                except ValueError:
                    continue
                if now - stamp < REGISTRY_TTL:
                    recent[port] = stamp
        held, ports = [], []
        try:
            while len(ports) < count:
                s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
                s.bind(("127.0.0.1", 0))
                held.append(s)
                port = s.getsockname()[1]
                if port not in recent:
                    ports.append(port)
                    recent[port] = now
        finally:
            for s in held:
                s.close()
        reg.seek(0)
        reg.truncate()
        for port, stamp in recent.items():
            reg.write(f"{port} {stamp}\n")
    return ports


def qbt_hash(password):
    salt = os.urandom(16)
    digest = hashlib.pbkdf2_hmac("sha512", password.encode(), salt, 100000, 64)
    return "@ByteArray({}:{})".format(base64.b64encode(salt).decode(), base64.b64encode(digest).decode())


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return False
    return state not in ("Z", "X")


def log_tail(path, lines=30):
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return "(no log)"


OPENER = urllib.request.build_opener(urllib.request.ProxyHandler({}))


def post(url, body, headers, timeout=2.0):
    req = urllib.request.Request(url, data=body, headers=headers, method="POST")
    try:
        with OPENER.open(req, timeout=timeout) as r:
            return r.status, r.headers, r.read()
    except urllib.error.HTTPError as e:
        return e.code, e.headers, e.read()


def basic(user, password):
    return "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()


def probe(kind, env):
    """True when the daemon answered with the right credentials; raises on no answer yet."""
    url = env["FX_URL"]
    if kind == "transmission":
        # With the right credentials the first answer is 409 with a session id.
        status, headers, _ = post(url + "/rpc", b'{"method":"session-get"}',
                                  {"Authorization": basic(env["FX_USER"], env["FX_PASSWORD"]),
                                   "Content-Type": "application/json"})
        if status == 409 and headers.get("X-Transmission-Session-Id"):
            return True
        raise RuntimeError(f"HTTP {status}")
    if kind == "qbittorrent":
        body = urllib.parse.urlencode({"username": env["FX_USER"], "password": env["FX_PASSWORD"]})
        status, _, data = post(url + "/api/v2/auth/login", body.encode(),
                               {"Content-Type": "application/x-www-form-urlencoded"})
        if status == 200 and data == b"Ok.":
            return True
        raise RuntimeError(f"HTTP {status} {data[:80]!r}")
    if kind == "aria2":
        body = json.dumps({"jsonrpc": "2.0", "id": "ready", "method": "aria2.getVersion",
                           "params": ["token:" + env["FX_SECRET"]]}).encode()
        status, _, data = post(url + "/jsonrpc", body, {"Content-Type": "application/json"})
        if status == 200 and "version" in json.loads(data).get("result", {}):
            return True
        raise RuntimeError(f"HTTP {status} {data[:80]!r}")
    if kind == "http":
        with OPENER.open(url + "/", timeout=2.0) as r:
            if r.status == 200:
                return True
        raise RuntimeError("not ready")
    raise SystemExit(f"unknown kind {kind}")


def wait(kind):
    env = os.environ
    pid = int(env["FX_PID"])
    deadline = time.monotonic() + float(env.get("FX_DEADLINE", "20"))
    last = "no answer"
    while True:
        if not alive(pid):
            sys.stderr.write(f"{kind}: process {pid} died during start-up; log tail:\n"
                             f"{log_tail(env.get('FX_LOG', ''))}\n")
            return 1
        try:
            if probe(kind, env):
                return 0
        except (OSError, RuntimeError, ValueError) as e:
            last = str(e)
        if time.monotonic() > deadline:
            sys.stderr.write(f"{kind}: not ready before the deadline (last: {last}); log tail:\n"
                             f"{log_tail(env.get('FX_LOG', ''))}\n")
            return 1
        time.sleep(0.05)


def main(argv):
    if len(argv) >= 2 and argv[1] == "ports":
        print("\n".join(str(p) for p in free_ports(int(argv[2]))))
        return 0
    if len(argv) >= 2 and argv[1] == "secret":
        print(secrets.token_urlsafe(18))
        return 0
    if len(argv) >= 2 and argv[1] == "qbt-hash":
        print(qbt_hash(os.environ["FX_PASSWORD"]))
        return 0
    if len(argv) >= 3 and argv[1] == "wait":
        return wait(argv[2])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
