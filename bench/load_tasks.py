#!/usr/bin/env python3
"""Loads COUNT paused tasks into each daemon fixture of STATE_DIR (transmission, qbittorrent,
aria2, as started by scripts/daemons/): small made-up torrents whose data is absent, spread over
200 trackers on a closed loopback port. Then waits until the daemons have checked every one of
them: Transmission checks each new torrent's data in turn (about ten a second), and a torrent
being checked changes its status twice, so until then the lists are not idle.

Usage: load_tasks.py STATE_DIR COUNT
"""
import base64, hashlib, json, os, sys, time, urllib.parse, urllib.request, http.cookiejar, uuid

TRACKERS = 200
NO_PROXY = urllib.request.ProxyHandler({})


def env(state, name):
    with open(os.path.join(state, name + ".env")) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def bencode(v):
    if isinstance(v, int):
        return b"i%de" % v
    if isinstance(v, bytes):
        return b"%d:%s" % (len(v), v)
    if isinstance(v, str):
        return bencode(v.encode())
    if isinstance(v, list):
        return b"l" + b"".join(bencode(x) for x in v) + b"e"
    return b"d" + b"".join(bencode(k) + bencode(v[k]) for k in sorted(v)) + b"e"


def torrent(i):
    name = "Live.Task.%05d.S0%d.E%02d.1080p.WEB-DL.x264-GRP.mkv" % (i, i % 9, i % 97)
    info = {"name": name, "piece length": 16384, "length": 16384 - i % 1000,
            "pieces": hashlib.sha1(name.encode()).digest()}
    return bencode({"announce": "http://127.0.0.1:9/announce/%d" % (i % TRACKERS), "info": info})


def transmission_rpc(fx):
    url = fx["URL"] + "/rpc"
    auth = base64.b64encode((fx["USER"] + ":" + fx["PASSWORD"]).encode()).decode()
    opener = urllib.request.build_opener(NO_PROXY)
    session = ""
    def call(body):
        nonlocal session
        for _ in range(2):
            req = urllib.request.Request(url, json.dumps(body).encode(), {
                "Authorization": "Basic " + auth, "X-Transmission-Session-Id": session})
            try:
                return json.load(opener.open(req, timeout=60))
            except urllib.error.HTTPError as e:
                if e.code != 409:
                    raise
                session = e.headers["X-Transmission-Session-Id"]
        raise RuntimeError("no session id")
    return call


def load_transmission(fx, count):
    call = transmission_rpc(fx)
    for i in range(count):
        r = call({"method": "torrent-add", "arguments": {
            "metainfo": base64.b64encode(torrent(i)).decode(), "paused": True}})
        if r["result"] != "success":
            raise RuntimeError(r)


def qbittorrent_session(fx):
    jar = http.cookiejar.CookieJar()
    opener = urllib.request.build_opener(NO_PROXY, urllib.request.HTTPCookieProcessor(jar))
    headers = {"Referer": fx["URL"]}
    login = urllib.parse.urlencode({"username": fx["USER"], "password": fx["PASSWORD"]}).encode()
    if opener.open(urllib.request.Request(fx["URL"] + "/api/v2/auth/login", login, headers)).read() != b"Ok.":
        raise RuntimeError("qBittorrent login failed")
    return opener, headers


def load_qbittorrent(fx, count, batch=250):
    opener, headers = qbittorrent_session(fx)
    for start in range(0, count, batch):
        boundary = uuid.uuid4().hex
        parts = []
        for i in range(start, min(count, start + batch)):
            parts.append(b'--%s\r\nContent-Disposition: form-data; name="torrents"; filename="t%d.torrent"\r\n'
                         b"Content-Type: application/x-bittorrent\r\n\r\n%s\r\n" % (boundary.encode(), i, torrent(i)))
        # qBittorrent 4 reads "paused", qBittorrent 5 "stopped"; each ignores the other.
        for name in (b"paused", b"stopped"):
            parts.append(b'--%s\r\nContent-Disposition: form-data; name="%s"\r\n\r\ntrue\r\n'
                         % (boundary.encode(), name))
        parts.append(b"--%s--\r\n" % boundary.encode())
        req = urllib.request.Request(fx["URL"] + "/api/v2/torrents/add", b"".join(parts), dict(
            headers, **{"Content-Type": "multipart/form-data; boundary=" + boundary}))
        if opener.open(req, timeout=120).read() != b"Ok.":
            raise RuntimeError("qBittorrent did not add a batch")


def load_aria2(fx, count, batch=250):
    opener = urllib.request.build_opener(NO_PROXY)
    token = "token:" + fx["SECRET"]
    for start in range(0, count, batch):
        calls = [{"methodName": "aria2.addTorrent", "params": [
            token, base64.b64encode(torrent(i)).decode(), [], {"pause": "true"}]}
            for i in range(start, min(count, start + batch))]
        body = {"jsonrpc": "2.0", "id": "load", "method": "system.multicall", "params": [calls]}
        req = urllib.request.Request(fx["URL"] + "/jsonrpc", json.dumps(body).encode(),
                                     {"Content-Type": "application/json"})
        for r in json.load(opener.open(req, timeout=120))["result"]:
            if not isinstance(r, list):
                raise RuntimeError(r)


def checking(state):
    """How many torrents each daemon still has to check (aria2 checks none of them)."""
    rpc = transmission_rpc(env(state, "transmission"))
    torrents = rpc({"method": "torrent-get", "arguments": {"fields": ["status"]}})["arguments"]["torrents"]
    transmission = sum(1 for t in torrents if t["status"] in (1, 2))  # check wait, checking
    fx = env(state, "qbittorrent")
    opener, headers = qbittorrent_session(fx)
    req = urllib.request.Request(fx["URL"] + "/api/v2/torrents/info", headers=headers)
    qbittorrent = sum(1 for t in json.load(opener.open(req, timeout=120))
                      if t["state"].startswith("checking") or t["state"] == "queuedForChecking")
    return transmission, qbittorrent


def wait_checked(state, deadline=3600):
    start = time.monotonic()
    while True:
        try:
            transmission, qbittorrent = checking(state)
        except OSError as e:  # a daemon busy with its checks may drop a connection
            print("  asking again after: %s" % e, flush=True)
            time.sleep(5)
            continue
        if transmission + qbittorrent == 0:
            print("every task checked after %.0f s" % (time.monotonic() - start), flush=True)
            return
        if time.monotonic() - start > deadline:
            raise RuntimeError("still %d + %d tasks to check" % (transmission, qbittorrent))
        print("  to check: transmission %d, qbittorrent %d" % (transmission, qbittorrent), flush=True)
        time.sleep(30)


def main():
    state, count = sys.argv[1], int(sys.argv[2])
    load_transmission(env(state, "transmission"), count)
    load_qbittorrent(env(state, "qbittorrent"), count)
    load_aria2(env(state, "aria2"), count)
    wait_checked(state)


if __name__ == "__main__":
    main()
