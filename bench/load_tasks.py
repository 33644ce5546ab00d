#!/usr/bin/env python3
"""Loads COUNT paused tasks into each daemon fixture of STATE_DIR (transmission, qbittorrent,
aria2, as started by scripts/daemons/): small made-up torrents whose data is absent, spread over
200 trackers on a closed loopback port. Then waits until the daemons have checked every one of
them: Transmission checks each new torrent's data in turn (about ten a second), and a torrent
being checked changes its status twice, so until then the lists are not idle.

With --pieces N the torrents have N pieces each, and aria2 runs each of its tasks once before
pausing it, as a download that has run: aria2 then lists a bitfield of its pieces with it. With
--aria2-only the other daemons are left alone.

Usage: load_tasks.py STATE_DIR COUNT [--pieces N] [--aria2-only]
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


def torrent(i, pieces=1):
    name = "Live.Task.%05d.S0%d.E%02d.1080p.WEB-DL.x264-GRP.mkv" % (i, i % 9, i % 97)
    hashes = hashlib.sha1(name.encode()).digest() if pieces == 1 else b"".join(
        hashlib.sha1(b"%s/%d" % (name.encode(), p)).digest() for p in range(pieces))
    info = {"name": name, "piece length": 16384, "length": 16384 * pieces - i % 1000,
            "pieces": hashes}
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


def load_transmission(fx, count, pieces=1):
    call = transmission_rpc(fx)
    for i in range(count):
        r = call({"method": "torrent-add", "arguments": {
            "metainfo": base64.b64encode(torrent(i, pieces)).decode(), "paused": True}})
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


def load_qbittorrent(fx, count, pieces=1, batch=250):
    opener, headers = qbittorrent_session(fx)
    for start in range(0, count, batch):
        boundary = uuid.uuid4().hex
        parts = []
        for i in range(start, min(count, start + batch)):
            parts.append(b'--%s\r\nContent-Disposition: form-data; name="torrents"; filename="t%d.torrent"\r\n'
                         b"Content-Type: application/x-bittorrent\r\n\r\n%s\r\n" % (boundary.encode(), i, torrent(i, pieces)))
        # qBittorrent 4 reads "paused", qBittorrent 5 "stopped"; each ignores the other.
        for name in (b"paused", b"stopped"):
            parts.append(b'--%s\r\nContent-Disposition: form-data; name="%s"\r\n\r\ntrue\r\n'
                         % (boundary.encode(), name))
        parts.append(b"--%s--\r\n" % boundary.encode())
        req = urllib.request.Request(fx["URL"] + "/api/v2/torrents/add", b"".join(parts), dict(
            headers, **{"Content-Type": "multipart/form-data; boundary=" + boundary}))
        if opener.open(req, timeout=120).read() != b"Ok.":
            raise RuntimeError("qBittorrent did not add a batch")


def aria2_rpc(fx):
    """A call of aria2 (the secret first), and the multicall of several ("params" as they are)."""
    opener = urllib.request.build_opener(NO_PROXY)
    token = "token:" + fx["SECRET"]
    def post(method, params):
        body = {"jsonrpc": "2.0", "id": "load", "method": method, "params": params}
        req = urllib.request.Request(fx["URL"] + "/jsonrpc", json.dumps(body).encode(),
                                     {"Content-Type": "application/json"})
        return json.load(opener.open(req, timeout=120))["result"]
    def call(method, *params):
        return post(method, [token, *params])
    def multicall(method, params_list):
        return post("system.multicall", [[{"methodName": method, "params": [token, *params]}
                                          for params in params_list]])
    return call, multicall


def load_aria2(fx, count, pieces=1):
    call, multicall = aria2_rpc(fx)
    # aria2 takes requests of up to 2 MB.
    batch = max(1, min(250, 1500000 // (28 * pieces + 300)))
    if pieces > 1:
        # Every task runs at once (and allocates no file) until aria2 has made its pieces.
        call("aria2.changeGlobalOption", {"max-concurrent-downloads": str(count + 10)})
    options = {"pause": "true"} if pieces == 1 else {"file-allocation": "none"}
    for start in range(0, count, batch):
        added = multicall("aria2.addTorrent", [
            [base64.b64encode(torrent(i, pieces)).decode(), [], options]
            for i in range(start, min(count, start + batch))])
        for r in added:
            if not isinstance(r, list):
                raise RuntimeError(r)
    if pieces > 1:
        while int(call("aria2.getGlobalStat")["numWaiting"]) > 0:
            time.sleep(1)
        call("aria2.pauseAll")
        while int(call("aria2.getGlobalStat")["numActive"]) > 0:
            time.sleep(1)
        call("aria2.changeGlobalOption", {"max-concurrent-downloads": "5"})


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
    args = sys.argv[1:]
    pieces = 1
    if "--pieces" in args:
        i = args.index("--pieces")
        pieces = int(args[i + 1])
        del args[i:i + 2]
    aria2_only = "--aria2-only" in args
    if aria2_only:
        args.remove("--aria2-only")
    state, count = args[0], int(args[1])
    if not aria2_only:
        load_transmission(env(state, "transmission"), count, pieces)
        load_qbittorrent(env(state, "qbittorrent"), count, pieces)
    load_aria2(env(state, "aria2"), count, pieces)
    if not aria2_only:
        wait_checked(state)


if __name__ == "__main__":
    main()
