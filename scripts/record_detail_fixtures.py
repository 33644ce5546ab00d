#!/usr/bin/env python3
"""Records the replies of the real daemons to one task's detail requests into tests/fixtures/.

Each daemon gets a three-file torrent whose data is already in its download folder (a seeding
task with two trackers); aria2 also gets a plain HTTP download from a loopback file server, kept
active by a low speed limit. The requests are the ones the workers send for the detail screen.

Usage: record_detail_fixtures.py [--out DIR] [--generation debian12|debian13]
  (default: tests/fixtures, debian12), named like record_list_fixtures.py names them.
"""
import argparse, base64, hashlib, json, os, shutil, subprocess, tempfile, time
import urllib.error, urllib.parse, urllib.request

import record_list_fixtures as rec

TRACKERS = ["http://127.0.0.1:9/announce", "udp://127.0.0.1:6969/announce"]
TR_FIELDS = ["hashString", "id", "bandwidthPriority", "name", "status", "downloadDir", "labels",
             "group", "addedDate", "dateCreated", "eta", "doneDate", "magnetLink", "uploadRatio",
             "rateUpload", "rateDownload", "totalSize", "leftUntilDone", "sizeWhenDone",
             "downloadedEver", "uploadedEver", "percentDone", "recheckProgress", "comment",
             "errorString", "error", "trackerStats", "fileStats", "files", "peers",
             "downloadLimit", "downloadLimited", "peer-limit", "seedIdleLimit", "seedIdleMode", "seedRatioLimit",
             "seedRatioMode", "uploadLimit", "uploadLimited"]


def make_data(root):
    """A folder of three files in seed/, and its torrent."""
    seed = os.path.join(root, "seed")
    folder = os.path.join(seed, "three files")
    os.makedirs(os.path.join(folder, "sub"))
    for name, size in (("a.bin", 64 * 1024), ("sub/b.bin", 32 * 1024), ("c.txt", 100)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write((hashlib.sha256(name.encode()).digest() * (size // 32 + 1))[:size])
    out = os.path.join(root, "three_files.torrent")
    cmd = ["transmission-create", "-p", "-o", out, "-c", "fixture three files"]
    for t in TRACKERS:
        cmd += ["-t", t]
    subprocess.run(cmd + [folder], check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, HOME=root))
    return seed, out


def transmission(env, torrent):
    url = env["URL"] + "/rpc"
    auth = "Basic " + base64.b64encode(("%s:%s" % (env["USER"], env["PASSWORD"])).encode()).decode()
    session = [""]

    def rpc(method, args):
        body = json.dumps({"method": method, "arguments": args}).encode()
        for _ in range(2):
            req = urllib.request.Request(url, body, {"Authorization": auth,
                                                     "X-Transmission-Session-Id": session[0]})
            try:
                return rec.NO_PROXY.open(req, timeout=5).read()
            except urllib.error.HTTPError as e:
                if e.code != 409:
                    raise
                session[0] = e.headers["X-Transmission-Session-Id"]
        raise RuntimeError("no session")
    added = json.loads(rpc("torrent-add", {"metainfo": base64.b64encode(open(torrent, "rb").read()).decode()}))
    tid = added["arguments"]["torrent-added"]["id"]
    rpc("torrent-set", {"ids": [tid], "labels": ["fixture"], "uploadLimit": 50,
                        "uploadLimited": True})
    time.sleep(3)
    rec.save(f"{rec.tag(env)}-torrent-get-detail.json",
             rpc("torrent-get", {"fields": TR_FIELDS, "ids": [tid]}))
    rec.save(f"{rec.tag(env)}-torrent-get-detail-unknown-id.json",
             rpc("torrent-get", {"fields": TR_FIELDS, "ids": [tid + 100]}))


def qbittorrent(env, torrent):
    base = env["URL"]
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}),
                                         urllib.request.HTTPCookieProcessor())

    def post(path, fields, files=()):
        if not files:
            data = urllib.parse.urlencode(fields).encode()
            return opener.open(urllib.request.Request(base + path, data), timeout=5).read()
        boundary = "morvikfixture"
        parts = [f'--{boundary}\r\nContent-Disposition: form-data; name="{k}"\r\n\r\n{v}\r\n'.encode()
                 for k, v in fields.items()]
        for p in files:
            parts.append(f'--{boundary}\r\nContent-Disposition: form-data; name="torrents"; filename="{os.path.basename(p)}"\r\nContent-Type: application/x-bittorrent\r\n\r\n'.encode() + open(p, "rb").read() + b"\r\n")
        data = b"".join(parts) + f"--{boundary}--\r\n".encode()
        req = urllib.request.Request(base + path, data, {"Content-Type": "multipart/form-data; boundary=" + boundary})
        return opener.open(req, timeout=5).read()
    login = urllib.parse.urlencode({"username": env["USER"], "password": env["PASSWORD"]}).encode()
    assert opener.open(base + "/api/v2/auth/login", login, timeout=5).read() == b"Ok."
    post("/api/v2/torrents/add", {"savepath": env["DOWNLOAD_DIR"], "tags": "fixture, three"}, [torrent])
    time.sleep(4)
    info = json.loads(post("/api/v2/torrents/info", {}))
    h = info[0]["hash"]
    rec.save(f"{rec.tag(env)}-torrents-info.json", post("/api/v2/torrents/info", {"hashes": h}))
    rec.save(f"{rec.tag(env)}-torrents-trackers.json", post("/api/v2/torrents/trackers", {"hash": h}))
    rec.save(f"{rec.tag(env)}-torrents-files.json", post("/api/v2/torrents/files", {"hash": h}))
    rec.save(f"{rec.tag(env)}-torrentPeers.json", post("/api/v2/sync/torrentPeers", {"hash": h}))
    rec.save(f"{rec.tag(env)}-torrents-info-unknown-hash.json",
             post("/api/v2/torrents/info", {"hashes": "0" * 40}))


def aria2(env, torrent):
    url = env["URL"] + "/jsonrpc"
    tok = "token:" + env["SECRET"]

    def call(method, *params):
        body = json.dumps({"jsonrpc": "2.0", "id": "fixture", "method": method,
                           "params": [tok, *params]}).encode()
        return json.loads(rec.NO_PROXY.open(urllib.request.Request(url, body), timeout=5).read())

    def call_raw(method, *params):
        try:
            return call(method, *params)
        except urllib.error.HTTPError as e:
            return json.loads(e.read())

    def detail(gid):
        calls = [{"methodName": m, "params": [tok, gid]} for m in
                 ("aria2.tellStatus", "aria2.getFiles", "aria2.getPeers", "aria2.getServers",
                  "aria2.getOption")]
        body = json.dumps({"jsonrpc": "2.0", "id": "noid", "method": "system.multicall",
                           "params": [calls]}).encode()
        return rec.NO_PROXY.open(urllib.request.Request(url, body), timeout=5).read()
    with rec.fixture("httpfiles") as web:
        bt = call("aria2.addTorrent", base64.b64encode(open(torrent, "rb").read()).decode())["result"]
        http = call("aria2.addUri", [web["URL"] + "/large.bin"], {"max-download-limit": "4K"})["result"]
        time.sleep(4)
        rec.save(f"{rec.tag(env)}-detail-torrent.json", detail(bt))
        rec.save(f"{rec.tag(env)}-detail-http.json", detail(http))
        # A download removed with its result: aria2 no longer knows its gid.
        gone = call("aria2.addUri", [web["URL"] + "/small.bin"], {"pause": "true"})["result"]
        call("aria2.forceRemove", gone)
        for _ in range(50):
            if "error" not in call_raw("aria2.removeDownloadResult", gone):
                break
            time.sleep(0.1)
        rec.save(f"{rec.tag(env)}-detail-unknown-gid.json", detail(gone))


def main():
    parser = argparse.ArgumentParser(description="Records detail replies as test fixtures.")
    parser.add_argument("--out", default=rec.OUT, help="output folder (default: tests/fixtures)")
    rec.add_generation_argument(parser)
    args = parser.parse_args()
    rec.OUT = args.out
    os.environ["MORVIK_DAEMON_GENERATION"] = args.generation
    os.makedirs(rec.OUT, exist_ok=True)
    root = tempfile.mkdtemp(prefix="morvik-detail-fixtures-")
    rec.STATE = os.path.join(root, "state")
    try:
        seed, torrent = make_data(root)
        for daemon in (transmission, qbittorrent, aria2):
            with rec.fixture(daemon.__name__) as env:
                shutil.copytree(seed, env["DOWNLOAD_DIR"], dirs_exist_ok=True)
                daemon(env, torrent)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
