#!/usr/bin/env python3
"""A student takes the posted sample test in headless Chromium: every kind of
question, a crossword and a word find; the connection drops and the tab is
closed half-way; the answers are there again; the hand-in is confirmed by the
server and arrives through GETEXAMS as the exact records the program reads.
A parent then sees only their own child's report page, and reaches their page
through an e-mail's instant address clicked in another site's page.

Usage: browser_test.py SERVER_BINARY TEST_DATA_DIR [--write-references]
Exits 77 (skipped) when Chromium, its driver or Selenium is missing."""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    print("python3-selenium is not installed")
    sys.exit(77)

SERVER, DATA = sys.argv[1], sys.argv[2]
WRITE_REFERENCES = "--write-references" in sys.argv
ANN, ANN_PARENT = "S12IANN7QX", "P12IPAR3NT"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def direct(value: bytes) -> bytes:
    """Direct mode: the form characters inside a value travel as bytes 2..5."""
    return value.replace(b"%", b"\x02").replace(b"+", b"\x03").replace(b"&", b"\x04").replace(b"=", b"\x05")


class Server:
    def __init__(self, folder):
        self.port = free_port()
        self.base = "http://127.0.0.1:%d" % self.port
        self.process = subprocess.Popen(
            [SERVER, "--db", "sqlite:" + os.path.join(folder, "web.sqlite"), "--data", folder,
             "--listen", "127.0.0.1:%d" % self.port, "--log", os.path.join(folder, "server.log")],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        line = self.process.stdout.readline()
        if b"listening" not in line:
            raise RuntimeError("server did not start: %r" % line)

    def post(self, fields):
        body = b"&".join(k + b"=" + direct(v) for k, v in fields)
        with urllib.request.urlopen(self.base + "/cgi-bin/mw2.cgi", body, timeout=30) as reply:
            return reply.read()

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


def zone(reply: bytes, index=0):
    parts = reply.split(b"\t")
    inside = parts[1 + 2 * index]
    lines = inside.split(b"\r\n")
    return [l.decode("cp1252") for l in lines[:-1]]


def read(name):
    with open(os.path.join(DATA, name), "rb") as f:
        return f.read()


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def wait_for(driver, predicate, message, seconds=15):
    try:
        WebDriverWait(driver, seconds).until(lambda d: predicate())
    except Exception:
        raise AssertionError(message)


def new_driver(width, height):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=%d,%d" % (width, height), "--force-device-scale-factor=1"):
        options.add_argument(argument)
    service = Service(executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(options=options, service=service)


def log_in(driver, base, account, who, password):
    driver.get(base + "/web/")
    driver.find_element(By.ID, "a").send_keys(str(account))
    driver.find_element(By.ID, "who").send_keys(who)
    driver.find_element(By.ID, "p").send_keys(password)
    driver.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
    wait_for(driver, lambda: "Your class page" in driver.title, "login failed")


def cell(driver, kind, r, c):
    return driver.find_element(By.CSS_SELECTOR, "table.%s [data-r='%d'][data-c='%d']" % (kind, r, c))


def main():
    if not shutil.which("chromium") or not shutil.which("chromedriver"):
        print("chromium or chromium-driver is not installed")
        return 77
    folder = tempfile.mkdtemp()
    server = Server(folder)
    driver = None
    try:
        teacher = [(b"VER", b"1.66"), (b"WWWNAME", b"ALICE"), (b"WWWPASSWORD", b"SECRET1")]
        reply = server.post([(b"FORMMODE", b"REGUSER")] + teacher + [(b"EMAILADDR", b"alice@school.example")])
        account = int(re.search(rb"\x06CLASSID\x07(\d+)\x07", reply).group(1))
        expect(zone(server.post([(b"FORMMODE", b"SENDGINFO")] + teacher + [
            (b"CIDNUM", b"12"), (b"CINFO1", b"Science 7"), (b"GBOOKDATA", read("web/science7.classtext")),
            (b"NF", b"2"), (b"NF1", b"Name"), (b"NF2", b"Period")]))[0] == "SUCCESS", "class not posted")
        expect(zone(server.post([(b"FORMMODE", b"POSTEXAM")] + teacher + [
            (b"TESTDATA", read("net/everykind.posting")), (b"CLASSES", b"\x08Science 7\x0812"),
            (b"GIFN1", b"blue.gif"), (b"GIF1", b"%47%49%46%38%39%61%01%00%01%00%00%00%00%3B"),
            (b"NUMGIFS", b"1")]))[0] == "SUCCESS", "test not posted")
        expect(zone(server.post([(b"FORMMODE", b"POSTHTML")] + teacher + [
            (b"POSTREPORT", read("web/reports.posting"))]))[0] == "SUCCESS", "report not posted")

        driver = new_driver(1280, 900)
        log_in(driver, server.base, account, "12I1", ANN)
        driver.find_element(By.LINK_TEXT, "Every Kind").click()
        wait_for(driver, lambda: driver.find_elements(By.ID, "handin"), "no test page")
        test_url = driver.current_url

        driver.find_element(By.ID, "IN1").send_keys("Ann Lee")
        driver.find_element(By.ID, "IN2").send_keys("3")
        driver.find_element(By.CSS_SELECTOR, "label[for='QNAME_QN1_c2']").click()
        driver.find_element(By.CSS_SELECTOR, "label[for='QNAME_QN2_c2']").click()
        Select(driver.find_element(By.ID, "QNAME_QN3_1")).select_by_value("2")
        Select(driver.find_element(By.ID, "QNAME_QN3_2")).select_by_value("1")
        driver.find_element(By.ID, "QNAME_QN5").send_keys("12")
        status = driver.find_element(By.ID, "status")
        wait_for(driver, lambda: status.text == "All answers saved.", "first answers not saved: " + status.text)

        # The connection drops: the page says so and keeps the answers.
        driver.set_network_conditions(offline=True, latency=0, download_throughput=-1, upload_throughput=-1)
        driver.find_element(By.ID, "QNAME_QN6").send_keys("4.5")
        wait_for(driver, lambda: "connection to the server is down" in status.text, "no notice: " + status.text)
        # The tab goes; the connection comes back; the answers are there.
        driver.get("about:blank")
        driver.delete_network_conditions()
        driver.get(test_url)
        wait_for(driver, lambda: driver.find_element(By.ID, "QNAME_QN6").get_attribute("value") == "4.5",
                 "the offline answer was lost")
        expect(driver.find_element(By.ID, "QNAME_QN1_c2").is_selected(), "the saved choice was lost")
        expect(driver.find_element(By.ID, "QNAME_QN5").get_attribute("value") == "12", "the saved essay was lost")
        status = driver.find_element(By.ID, "status")
        # Either the device's copy is sent now, or a retry reached the
        # server before the tab closed; either way nothing waits.
        wait_for(driver, lambda: status.text in ("All answers saved.", "Your answers are saved as you go."),
                 "kept answers not sent: " + status.text)

        driver.find_element(By.ID, "QNAME_QN7").send_keys("100")
        # Crossword: the across word at row 1 and the down word in column 1.
        for (r, c), letter in {(1, 1): "c", (1, 2): "a", (1, 3): "t", (2, 1): "a", (3, 1): "r"}.items():
            box = cell(driver, "crossword", r, c)
            box.click()
            box.send_keys(letter)
        # Word find: a mouse marks one word, the keyboard the other.
        cell(driver, "wordfind", 2, 1).click()
        cell(driver, "wordfind", 2, 4).click()
        for r, key in ((1, "\n"), (3, " ")):
            target = cell(driver, "wordfind", r, 2)
            driver.execute_script("arguments[0].focus()", target)
            target.send_keys(key)
        found = driver.find_element(By.ID, "QNAME_QN10").get_attribute("value")
        column = "".join(cell(driver, "wordfind", r, 2).text for r in (1, 2, 3))
        expect(found == "MOON, " + column, "word find: " + found)
        wait_for(driver, lambda: status.text == "All answers saved.", "not saved: " + status.text)

        for width, height, name in ((390, 844, "test-phone.png"), (1280, 900, "test-desktop.png")):
            driver.set_window_size(width, height)
            driver.execute_script("window.scrollTo(0, 0)")
            shot = os.path.join(DATA, "web", name) if WRITE_REFERENCES else os.path.join(folder, name)
            driver.save_screenshot(shot)

        driver.find_element(By.ID, "handin").click()
        driver.switch_to.alert.accept()
        wait_for(driver, lambda: "handed in" in driver.find_element(By.ID, "status").text.lower(),
                 "no confirmation of the hand-in")
        notice = driver.find_element(By.CSS_SELECTOR, "p.notice").text
        number = re.search(r"exam number (\d+)", notice).group(1)

        lines = zone(server.post([(b"FORMMODE", b"GETEXAMS"), (b"LASTTESTID", b"-1")] + teacher))
        expect(lines[:9] == ["-------------", "6", "Every Kind", "Ann Lee", ANN, "2", "Ann Lee", "3", number],
               "record head: %r" % lines[:9])
        expect(re.match(r"^\d\d-\d\d-\d{4}$", lines[9]) and re.match(r"^\d\d:\d\d:\d\d$", lines[10]),
               "date and time: %r" % lines[9:11])
        expect(lines[11:] == ["QNAME_QN1", " 2", "QNAME_QN2", " 2", "QNAME_QN3_1", " 2", "QNAME_QN3_2", " 1",
                              "QNAME_QN5", " 12", "QNAME_QN6", " 4.5", "QNAME_QN7", " 100",
                              "QNAME_QN9_1", " CAR", "QNAME_QN9_2", " CAT", "QNAME_QN10", " " + found],
               "responses: %r" % lines[11:])

        # A parent: the own child's report page, nobody else's.
        driver.delete_all_cookies()
        log_in(driver, server.base, account, "12I1", ANN_PARENT)
        driver.get(server.base + "/web/reports")
        page = driver.page_source
        expect("Ann is doing well" in page and "Bo needs" not in page, "parent's reports")

        # The instant address of an e-mail, clicked in another site's page as
        # in a web mail: the strict session cookie is not sent along a chain
        # another site started, so the page in between moves on by itself.
        driver.delete_all_cookies()
        link = "%s/cgibin/mw2.cgi?FX=A&T=%d&C=12I1&P=%s" % (server.base, account, ANN_PARENT.lower())
        driver.get("data:text/html,<a id=go href='%s'>your child's page</a>" % link)
        driver.find_element(By.ID, "go").click()
        wait_for(driver, lambda: "Logged in as Ann Lee (parent)." in driver.page_source,
                 "instant address: " + driver.current_url)
        expect(driver.current_url == server.base + "/web/", "instant address ended at " + driver.current_url)
        print("ok: exam", number, "handed in and retrieved;", found)
        return 0
    finally:
        if driver:
            driver.quit()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
