// What the browser tests share: our promo server serving the web build, Debian's
// headless Chromium with its software WebGL 2, and a page of the game whose console
// lines the tests wait for.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const webBuild = process.env.HOLDRIVE_WEB_BUILD_DIR || path.join(root, "build-web");
const desktopBuild = process.env.HOLDRIVE_BUILD_DIR || path.join(root, "build");

// Debian's browsers only: puppeteer downloads nothing.
export function browserBinary() {
  const candidates = [process.env.HOLDRIVE_CHROMIUM, "/usr/bin/chromium-headless-shell", "/usr/bin/chromium"];
  const found = candidates.find((c) => c && existsSync(c));
  if (!found) throw new Error("no chromium-headless-shell or chromium: scripts/test-web installs it");
  return found;
}

// The promo server on a free port with the web build as its site; resolves to its
// address once it listens.
export function startServer() {
  const binary = path.join(desktopBuild, "tools/promo-server/promo-server");
  const child = spawn(binary, ["--port", "0", "--dir", path.join(root, "tools/promo-server/ads"), "--site", webBuild], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const requests = [];
  return new Promise((resolve, reject) => {
    let buffer = "";
    let url = null;
    child.on("error", reject);
    child.on("exit", (code) => { if (!url) reject(new Error(`promo-server exited with ${code}`)); });
    child.stdout.on("data", (chunk) => {
      buffer += chunk;
      let nl;
      while ((nl = buffer.indexOf("\n")) >= 0) {
        const line = buffer.slice(0, nl);
        buffer = buffer.slice(nl + 1);
        const m = /listening on (http:\/\/\S+)/.exec(line);
        if (m && !url) {
          url = m[1];
          resolve({ url, requests, stop: () => child.kill() });
        } else {
          requests.push(line);
        }
      }
    });
  });
}

export async function launchBrowser() {
  return puppeteer.launch({
    executablePath: browserBinary(),
    headless: true,
    // The software rasteriser stands in for a phone's GPU; frames are not held to the
    // display's rate so the frame rate reported is what the page can do.
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--no-sandbox",
      "--disable-gpu-vsync", "--disable-frame-rate-limit", "--autoplay-policy=no-user-gesture-required"],
  });
}

export const phone = { width: 360, height: 640, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// A page of the game in `context` (a browser context of its own keeps its storage
// apart from the other tests'). `lines` collects the console; `waitFor` resolves with
// the first line matching.
export async function openGame(context, url, { viewport = phone, beforeLoad } = {}) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  const lines = [];
  const waiters = [];
  page.on("console", (m) => {
    const text = m.text();
    lines.push(text);
    if (process.env.HOLDRIVE_WEB_TEST_LOG) console.log(`  console: ${text}`);
    for (const w of [...waiters]) if (w.pattern.test(text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(text); }
  });
  page.on("pageerror", (e) => lines.push(`pageerror: ${e.message}`));
  if (beforeLoad) await beforeLoad(page);
  const game = {
    page,
    lines,
    // Lines before index `from` (game.lines.length at some earlier moment) do not count.
    waitFor(pattern, ms = 60000, from = 0) {
      const seen = lines.slice(from).find((l) => pattern.test(l));
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        // The timer must not keep the test process alive once the line came.
        const timer = setTimeout(() => {
          if (!waiters.includes(w)) return;
          waiters.splice(waiters.indexOf(w), 1);
          reject(new Error(`no console line like ${pattern} within ${ms} ms; last lines:\n  ` +
            lines.slice(-15).join("\n  ")));
        }, ms);
        const w = { pattern, resolve: (line) => { clearTimeout(timer); resolve(line); } };
        waiters.push(w);
      });
    },
    // Resolves once the game runs its frames (the loading indicator is gone).
    async ready(ms = 60000) {
      await page.waitForFunction(() => document.getElementById("loading").style.display === "none" &&
        window.Module && typeof Module._holdrive_frames === "function" && Module._holdrive_frames() > 2,
      { timeout: ms });
    },
    // A point of the canvas, given as fractions of its width and height from the top left.
    async at(fx, fy) {
      const box = await (await page.$("#canvas")).boundingBox();
      return { x: box.x + fx * box.width, y: box.y + fy * box.height };
    },
    async tap(fx, fy) {
      const p = await game.at(fx, fy);
      await page.touchscreen.tap(p.x, p.y);
    },
    frames: () => page.evaluate(() => Module._holdrive_frames()),
    // The saved progress: one document of typed values ("i:12"); a document that does
    // not parse fails the test where it is read.
    storage: () => page.evaluate(() => JSON.parse(localStorage.getItem("holdrive.progress") || "{}")),
  };
  await page.goto(url, { waitUntil: "load" });
  return game;
}

// Where the home screen's play button is on the portrait canvas.
export const playButton = [0.5, 0.676];
// An empty stretch of screen while driving: a press there holds and drives.
export const road = [0.5, 0.5];

// What a PNG screenshot shows, worked out by the browser itself (only the figures cross
// back): its size, the number of colours on a grid every `step` pixels, and the colour
// at each point of `at` (fractions of width and height).
export async function lookAt(browser, png, { step = 37, at = [] } = {}) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (b64, gridStep, points) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const ctx = c.getContext("2d");
      ctx.drawImage(img, 0, 0);
      const { data } = ctx.getImageData(0, 0, img.width, img.height);
      const rgb = (x, y) => { const i = 4 * (y * img.width + x); return [data[i], data[i + 1], data[i + 2]]; };
      const colours = new Set();
      for (let y = 0; y < img.height; y += gridStep) for (let x = 0; x < img.width; x += gridStep) colours.add(rgb(x, y).join());
      return { width: img.width, height: img.height, colours: colours.size,
        at: points.map(([fx, fy]) => rgb(Math.round(fx * img.width), Math.round(fy * img.height))) };
    }, Buffer.from(png).toString("base64"), step, at);
  } finally {
    await page.close();
  }
}
