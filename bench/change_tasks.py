#!/usr/bin/env python3
"""Changes CHANGES tasks per second in each daemon fixture of STATE_DIR (transmission,
qbittorrent, aria2, as loaded by load_tasks.py) for SECONDS seconds: every second the next
CHANGES/2 paused tasks are started and the ones started the second before are paused again, so
CHANGES tasks change their status each second. Pauses every task it started before it ends.

Usage: change_tasks.py STATE_DIR CHANGES SECONDS
"""
import base64, http.cookiejar, json, os, sys, time, urllib.parse, urllib.request

NO_PROXY = urllib.request.ProxyHandler({})


def env(state, name):
    with open(os.path.join(state, name + ".env")) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


class Transmission:
    def __init__(self, fx):
        self.url = fx["URL"] + "/rpc"
        self.auth = base64.b64encode((fx["USER"] + ":" + fx["PASSWORD"]).encode()).decode()
        self.opener = urllib.request.build_opener(NO_PROXY)
        self.session = ""
        self.ids = [t["id"] for t in self.call("torrent-get", {"fields": ["id"]})["torrents"]]

    def call(self, method, arguments):
        for _ in range(2):
            req = urllib.request.Request(
                self.url, json.dumps({"method": method, "arguments": arguments}).encode(),
                {"Authorization": "Basic " + self.auth, "X-Transmission-Session-Id": self.session})
            try:
                return json.load(self.opener.open(req, timeout=60))["arguments"]
            except urllib.error.HTTPError as e:
                if e.code != 409:
                    raise
                self.session = e.headers["X-Transmission-Session-Id"]
        raise RuntimeError("no session id")

    def keys(self):
        return self.ids

    def start(self, ids):
        self.call("torrent-start", {"ids": ids})

    def pause(self, ids):
        self.call("torrent-stop", {"ids": ids})


class QBittorrent:
    def __init__(self, fx):
        self.url = fx["URL"]
        jar = http.cookiejar.CookieJar()
        self.opener = urllib.request.build_opener(NO_PROXY, urllib.request.HTTPCookieProcessor(jar))
        self.headers = {"Referer": self.url}
        login = urllib.parse.urlencode({"username": fx["USER"], "password": fx["PASSWORD"]})
        if self.post("/api/v2/auth/login", login) != b"Ok.":
            raise RuntimeError("qBittorrent login failed")
        req = urllib.request.Request(self.url + "/api/v2/torrents/info", headers=self.headers)
        self.hashes = sorted(t["hash"] for t in json.load(self.opener.open(req, timeout=120)))
        # torrents/resume and torrents/pause before qBittorrent 5 (Web API 2.11), start and stop from it.
        req = urllib.request.Request(self.url + "/api/v2/app/webapiVersion", headers=self.headers)
        version = tuple(int(n) for n in self.opener.open(req, timeout=60).read().decode().split("."))
        self.start_path, self.pause_path = (
            ("/api/v2/torrents/start", "/api/v2/torrents/stop") if version >= (2, 11)
            else ("/api/v2/torrents/resume", "/api/v2/torrents/pause"))

    def post(self, path, body):
        req = urllib.request.Request(self.url + path, body.encode(), self.headers)
        return self.opener.open(req, timeout=60).read()

    def keys(self):
        return self.hashes

    def start(self, hashes):
        self.post(self.start_path, urllib.parse.urlencode({"hashes": "|".join(hashes)}))

    def pause(self, hashes):
        self.post(self.pause_path, urllib.parse.urlencode({"hashes": "|".join(hashes)}))


class Aria2:
    def __init__(self, fx):
        self.url = fx["URL"] + "/jsonrpc"
        self.token = "token:" + fx["SECRET"]
        self.opener = urllib.request.build_opener(NO_PROXY)
        waiting = self.call("aria2.tellWaiting", [self.token, 0, 1000000, ["gid"]])
        self.gids = [t["gid"] for t in waiting]

    def call(self, method, params):
        body = {"jsonrpc": "2.0", "id": "change", "method": method, "params": params}
        req = urllib.request.Request(self.url, json.dumps(body).encode(),
                                     {"Content-Type": "application/json"})
        return json.load(self.opener.open(req, timeout=60))["result"]

    def multicall(self, method, gids):
        self.call("system.multicall",
                  [[{"methodName": method, "params": [self.token, g]} for g in gids]])

    def keys(self):
        return self.gids

    def start(self, gids):
        self.multicall("aria2.unpause", gids)

    def pause(self, gids):
        self.multicall("aria2.forcePause", gids)


def main():
    state, changes, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    half = max(1, changes // 2)
    daemons = [Transmission(env(state, "transmission")), QBittorrent(env(state, "qbittorrent")),
               Aria2(env(state, "aria2"))]
    started = [[] for _ in daemons]
    offset = 0
    end = time.monotonic() + seconds
    tick = time.monotonic()
    try:
        while time.monotonic() < end:
            for i, d in enumerate(daemons):
                keys = d.keys()
                window = [keys[(offset + j) % len(keys)] for j in range(half)]
                if started[i]:
                    d.pause(started[i])
                d.start(window)
                started[i] = window
            offset += half
            tick += 1
            time.sleep(max(0.0, tick - time.monotonic()))
    finally:
        for i, d in enumerate(daemons):
            if started[i]:
                d.pause(started[i])


if __name__ == "__main__":
    main()
