#!/usr/bin/env python3
"""Writes samples/access.log: three days of a small Japanese site in the combined format.

The second field carries the virtual host (LogFormat with %v instead of %l), so the viewer's
server selector has several entries. Visitors come from a few networks (some share a /24),
a couple are given by name, one logs in. Search referers carry the keywords percent-encoded in
Shift_JIS, EUC-JP and UTF-8, as the search sites of the day wrote them. The output is fixed
(seeded), so the file only changes when this script does.

Usage: python3 samples/make_sample.py > samples/access.log
"""

import random
import sys
import urllib.parse

rng = random.Random(20260110)

SERVERS = ["www.example.jp", "blog.example.jp", "shop.example.jp"]

# (host, user, agent, server, number of visits)
AGENTS = [
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0 Safari/537.36",
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/17.2 Safari/605.1.15",
    "Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)",
    "DoCoMo/2.0 N905i(c100;TB;W24H16)",
]
ROBOT = "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)"

VISITORS = [
    ("192.0.2.1", "-", 0),
    ("192.0.2.7", "-", 1),       # same /24 as 192.0.2.1
    ("192.0.2.130", "-", 2),     # same /24 again
    ("198.51.100.23", "-", 0),
    ("198.51.100.24", "tanaka", 0),  # a user who logs in to the shop
    ("203.0.113.5", "-", 4),
    ("10.0.0.12", "-", 2),       # inside the office
    ("10.0.0.15", "admin", 2),
    ("proxy.example.net", "-", 3),   # given by name
    ("PROXY.example.net", "-", 3),   # same name, other case: another host
    ("66.249.66.1", "-", -1),    # the robot
]

PAGES = {
    "www.example.jp": ["/", "/index.html", "/about.html", "/news/2026/01.html",
                       "/products/", "/products/tea.html", "/contact.cgi"],
    "blog.example.jp": ["/", "/2026/01/08/hatsumode.html", "/2026/01/05/osechi.html",
                        "/archive/", "/feed.xml"],
    "shop.example.jp": ["/", "/cart.php", "/item.php?id=102", "/item.php?id=245",
                        "/login.php", "/order.php"],
}
ASSETS = ["/css/site.css", "/img/logo.png", "/img/header.jpg", "/js/menu.js", "/favicon.ico"]

KEYWORDS = ["緑茶 通販", "初詣 混雑", "おせち 予約", "抹茶", "京都 お茶屋"]


def search_referer(kind, words):
    if kind == "google-utf8":
        q = urllib.parse.quote(words.encode("utf-8"))
        return "http://www.google.co.jp/search?hl=ja&ie=UTF-8&q=" + q
    if kind == "google-sjis":
        q = urllib.parse.quote(words.encode("cp932"))
        return "http://www.google.co.jp/search?hl=ja&ie=Shift_JIS&q=" + q
    if kind == "yahoo-euc":
        q = urllib.parse.quote(words.encode("euc_jp"))
        return "http://search.yahoo.co.jp/bin/search?p=" + q + "&ei=EUC-JP"
    q = urllib.parse.quote(words.encode("utf-8"))
    return "http://search.yahoo.co.jp/search?p=" + q + "&ei=UTF-8&fr=top"


def size_of(path, status):
    if status in (304,):
        return 0
    if status == 404:
        return 209
    if status == 500:
        return 527
    if path.endswith(".png") or path.endswith(".jpg"):
        return rng.randint(4000, 60000)
    if path.endswith(".css") or path.endswith(".js"):
        return rng.randint(1500, 9000)
    if path.endswith(".ico"):
        return 1406
    return rng.randint(2000, 24000)


MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def stamp(day, seconds):
    h, rest = divmod(seconds, 3600)
    m, s = divmod(rest, 60)
    return "%02d/%s/2026:%02d:%02d:%02d +0900" % (day, MONTHS[0], h, m, s)


def visit(lines, day, start, host, user, agent_index, server):
    agent = ROBOT if agent_index < 0 else AGENTS[agent_index]
    t = start
    referer = "-"
    if agent_index >= 0 and rng.random() < 0.6:
        kind = rng.choice(["google-utf8", "google-sjis", "yahoo-euc", "yahoo-utf8"])
        referer = search_referer(kind, rng.choice(KEYWORDS))
    for _ in range(rng.randint(2, 7)):
        page = rng.choice(PAGES[server])
        status = 200
        roll = rng.random()
        if roll < 0.05:
            page = "/old/" + page.strip("/").replace("?", "") + ".html"
            status = 404
        elif roll < 0.08 and server == "shop.example.jp":
            page = "/order.php"
            status = 500
        elif roll < 0.2:
            status = 304
        method = "POST" if page in ("/contact.cgi", "/order.php", "/login.php") else "GET"
        size = size_of(page, status)
        ratio = ""
        if status == 200 and not page.endswith((".png", ".jpg")) and rng.random() < 0.3:
            ratio = " %d" % rng.randint(20, 70)
        lines.append((t, '%s %s %s [%s] "%s %s HTTP/1.1" %d %s "%s" "%s"%s' % (
            host, server, user, stamp(day, t), method, page, status,
            size if size else "-", referer, agent, ratio)))
        if status == 200 and agent_index >= 0 and not page.endswith(".xml"):
            for asset in rng.sample(ASSETS, rng.randint(1, 3)):
                a_status = 304 if rng.random() < 0.3 else 200
                lines.append((t + 1, '%s %s %s [%s] "GET %s HTTP/1.1" %d %s "http://%s%s" "%s"'
                              % (host, server, user, stamp(day, t + 1), asset, a_status,
                                 size_of(asset, a_status) or "-", server, page, agent)))
        referer = "http://%s%s" % (server, page)
        t += rng.randint(5, 240)
    return t


def main():
    out = []
    for day in (8, 9, 10):
        lines = []
        for host, user, agent_index in [(v[0], v[1], v[2]) for v in VISITORS]:
            server = rng.choice(SERVERS)
            if user == "tanaka":
                server = "shop.example.jp"
            for _ in range(rng.randint(1, 3)):
                start = rng.randint(8 * 3600, 22 * 3600)
                visit(lines, day, start, host, user, agent_index, server)
        lines.sort(key=lambda x: x[0])
        out.extend(text for _, text in lines)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
