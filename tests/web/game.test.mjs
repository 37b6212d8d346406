// The browser build played in a real browser: Debian's headless Chromium with its
// software WebGL 2, the page served by our promo server, touches as a phone sends them.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import net from "node:net";
import path from "node:path";
import { after, afterEach, before, describe, test } from "node:test";
import { launchBrowser, lookAt, openGame, playButton, road, root, startServer } from "./support.mjs";

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});

// A test that failed half-way leaves no page running into the next one.
const contexts = [];
afterEach(async () => {
  for (const c of contexts.splice(0)) await c.close().catch(() => {});
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

// Each test gets a browser context of its own: an empty store, like a new player.
async function freshGame(query = "", options) {
  const context = await browser.createBrowserContext();
  contexts.push(context);
  const game = await openGame(context, `${server.url}/${query}`, options);
  return game;
}

// Plays from the home screen: play, then a touch held until a console line like
// `pattern` appears (a new one: earlier lines do not count).
async function holdUntil(game, pattern, ms = 90000) {
  const from = game.lines.length;
  await game.tap(...playButton);
  const p = await game.at(...road);
  await game.page.touchscreen.touchStart(p.x, p.y);
  try {
    return await game.waitFor(pattern, ms, from);
  } finally {
    await game.page.touchscreen.touchEnd();
  }
}

describe("the page", () => {
  test("loads and shows the home screen under the level's fog-coloured sky", async () => {
    const game = await freshGame();
    await game.ready();
    await game.waitFor(/window open: .* \(720x1280 pixels/);
    const shot = await game.page.screenshot({ type: "png" });
    const seen = await lookAt(browser, shot, { at: [[0.5, 0.03]] });
    assert.equal(seen.width, 720);
    assert.equal(seen.height, 1280);
    assert.ok(seen.colours > 40, `the screen is nearly one colour (${seen.colours} colours)`);

    // The sky behind the title is the first level's fog colour.
    const level = JSON.parse(readFileSync(path.join(root, "content/levels/Level01_Straight.json"), "utf8"));
    const fog = level.components.find((c) => c.type === "Level").DarkColor.slice(0, 3).map((v) => Math.round(v * 255));
    const sky = seen.at[0];
    for (let c = 0; c < 3; c++) assert.ok(Math.abs(sky[c] - fog[c]) <= 6, `sky ${sky} is not the fog colour ${fog}`);
  });

  test("says so plainly in a browser without WebGL 2", async () => {
    const game = await freshGame("", {
      beforeLoad: (page) => page.evaluateOnNewDocument(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === "webgl2" ? null : real.call(this, kind, ...rest);
        };
      }),
    });
    await game.page.waitForSelector("#message", { visible: true });
    const text = await game.page.$eval("#message", (e) => e.textContent);
    assert.match(text, /needs WebGL 2/);
  });
});

describe("touch play", () => {
  test("a touch hold on level 1 drives it to the finish", async () => {
    const game = await freshGame("?level=1");
    await game.ready();
    await holdUntil(game, /LEVEL_COMPLETED_1/);
  });

  test("holding through level 2's barrier crashes", async () => {
    const game = await freshGame("?level=2");
    await game.ready();
    // The barrier sweeps across the road and back (26.2 units at 9 a second) from the
    // level's first frame; a car held from 3.7 to 4.3 s into a round meets it (the
    // headless runs `--level 2 --play --hold K-` fail for K from 1110 to 1290). The hold
    // starts in the middle of that window by the game's own clock.
    const round = (2 * 26.2) / 9;
    await game.tap(...playButton);
    await game.page.waitForFunction((r) => {
      const phase = Module._holdrive_game_seconds() % r;
      return phase > 3.9 && phase < 4.05;
    }, { polling: "raf", timeout: 30000 }, round);
    const p = await game.at(...road);
    await game.page.touchscreen.touchStart(p.x, p.y);
    try {
      await game.waitFor(/LEVEL_FAILED_1|LEVEL_COMPLETED_1/);
      assert.ok(game.lines.includes("LEVEL_FAILED_1"), "the car got past the barrier");
    } finally {
      await game.page.touchscreen.touchEnd();
    }
  });
});

describe("leaving the page", () => {
  test("the back button pauses the game instead of leaving it", async () => {
    const game = await freshGame("?level=1");
    await game.ready();
    await game.tap(...playButton);
    const clock = () => game.page.evaluate(() => Module._holdrive_game_seconds());
    const before = await clock();
    await new Promise((r) => setTimeout(r, 300));
    assert.ok((await clock()) > before, "the game runs");

    const address = game.page.url();
    await game.page.evaluate(() => history.back());
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(game.page.url(), address);
    const paused = await clock();
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await clock(), paused, "game time stands still while paused");
  });
});

describe("the store", () => {
  test("coins earned survive a reload", async () => {
    const game = await freshGame("?level=1");
    await game.ready();
    await holdUntil(game, /LEVEL_COMPLETED_1/);
    const coinsOf = async () => Number(/^i:(\d+)$/.exec((await game.storage()).Coins)?.[1]);
    const first = await coinsOf();
    assert.ok(first > 0, "coins were earned");

    await game.page.reload({ waitUntil: "load" });
    await game.ready();
    assert.equal(await coinsOf(), first);
    // The game itself reads them back: the same level again adds to them.
    await holdUntil(game, /LEVEL_COMPLETED_1/);
    assert.equal(await coinsOf(), 2 * first);
  });

  test("reloads in the middle of saving leave every value whole", async () => {
    const game = await freshGame();
    await game.ready();
    await game.tap(...playButton);
    for (let round = 0; round < 4; round++) {
      const p = await game.at(...road);
      await game.page.touchscreen.touchStart(p.x, p.y);
      // Coins are written as they are picked up; the reload lands among those writes.
      await new Promise((r) => setTimeout(r, 400 + 250 * round));
      await game.page.reload({ waitUntil: "load" });
      await game.ready();
      await game.tap(...playButton);
    }
    const saved = await game.storage();
    for (const [key, value] of Object.entries(saved)) assert.match(value, /^(i:-?\d+|f:\S+|s:[\s\S]*)$/, key);
    if (saved.PlayerData) JSON.parse(saved.PlayerData.slice(2));
    assert.match(saved.Coins ?? "i:0", /^i:\d+$/);
  });

  test("a browser that refuses storage gets one line and a game that still plays", async () => {
    const game = await freshGame("?level=1", {
      beforeLoad: (page) => page.evaluateOnNewDocument(() => {
        Object.defineProperty(window, "localStorage", {
          get() { throw new DOMException("The user denied storage", "SecurityError"); },
        });
      }),
    });
    await game.ready();
    await game.waitFor(/store: this browser keeps nothing for the page/);
    const notice = await game.page.$eval("#notice", (e) => [e.textContent, getComputedStyle(e).display]);
    assert.match(notice[0], /progress lasts until you close the page/);
    assert.notEqual(notice[1], "none");
    await holdUntil(game, /LEVEL_COMPLETED_1/);
  });
});

describe("the autoplay player", () => {
  test("?autoplay=10 wins the first ten levels", async () => {
    const game = await freshGame("?autoplay=10&seed=7");
    const end = await game.waitFor(/^end: /, 240000);
    const attempts = game.lines.filter((l) => /^level \d+ +template /.test(l));
    assert.equal(attempts.length, 10, attempts.join("\n"));
    for (const a of attempts) assert.match(a, / complete /);
    assert.ok(end);
    assert.ok(game.lines.some((l) => l.includes("LEVEL_COMPLETED_1")));
  });
});

describe("cross-promotion", () => {
  test("the list and its pictures come from the local server", async () => {
    const game = await freshGame();
    const responses = [];
    game.page.on("response", (r) => responses.push([r.request().method(), new URL(r.url()), r.status()]));
    await game.ready();
    await game.waitFor(/img added/, 60000);
    const list = responses.find(([m, u]) => m === "POST" && u.pathname === "/getAddList");
    assert.ok(list, "the list was asked for");
    assert.equal(list[1].origin, new URL(server.url).origin);
    assert.equal(list[2], 200);
    const pictures = responses.filter(([m, u, s]) => m === "GET" && u.pathname.startsWith("/pictures/") && s === 200);
    assert.ok(pictures.length >= 1, "a picture was downloaded");
  });
  test("a picture declaring more pixels than allowed is refused before decoding, and the game plays on", async () => {
    // A PNG signature and header chunk declaring 20000x20000 pixels, and nothing more.
    const header = Buffer.alloc(33);
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]).copy(header, 0);
    header.writeUInt32BE(13, 8);
    header.write("IHDR", 12, "latin1");
    header.writeUInt32BE(20000, 16);
    header.writeUInt32BE(20000, 20);
    header.set([8, 6, 0, 0, 0], 24);
    const game = await freshGame("?level=1", {
      beforeLoad: async (page) => {
        await page.setRequestInterception(true);
        page.on("request", (r) => {
          if (new URL(r.url()).pathname.startsWith("/pictures/"))
            r.respond({ status: 200, contentType: "image/png", body: header });
          else r.continue();
        });
      },
    });
    await game.ready();
    await game.waitFor(/CorvantaAdsManager: .*picture of 20000x20000 pixels is larger than allowed/);
    assert.ok(!game.lines.some((l) => l === "img added"), "no refused picture was added");
    await holdUntil(game, /LEVEL_COMPLETED_1/);
  });
  test("a server that does not answer is logged and the game plays on", async () => {
    // A loopback port that was free a moment ago: nothing listens there.
    const port = await new Promise((resolve) => {
      const probe = net.createServer().listen(0, "127.0.0.1", () => {
        const { port: free } = probe.address();
        probe.close(() => resolve(free));
      });
    });
    const game = await freshGame(`?level=1&promo=http://127.0.0.1:${port}`);
    await game.ready();
    await game.waitFor(new RegExp(`CorvantaAdsManager: no answer: .*\\(POST http://127\\.0\\.0\\.1:${port}/getAddList\\)`));
    await holdUntil(game, /LEVEL_COMPLETED_1/);
  });
});

describe("frame rate", () => {
  test("level 1 at 720x1280 over 600 frames (reported, not asserted)", async (t) => {
    const game = await freshGame("?level=1", {
      viewport: { width: 720, height: 1280, deviceScaleFactor: 1, hasTouch: true, isMobile: true },
    });
    await game.ready();
    await game.tap(...playButton);
    const p = await game.at(...road);
    await game.page.touchscreen.touchStart(p.x, p.y);
    const figures = await game.page.evaluate(() => new Promise((resolve) => {
      const first = Module._holdrive_frames();
      const began = performance.now();
      const check = () => {
        const n = Module._holdrive_frames() - first;
        if (n >= 600) resolve({ frames: n, seconds: (performance.now() - began) / 1000 });
        else requestAnimationFrame(check);
      };
      requestAnimationFrame(check);
    }));
    await game.page.touchscreen.touchEnd();
    const fps = figures.frames / figures.seconds;
    t.diagnostic(`frame rate: ${fps.toFixed(1)} frames per second over ${figures.frames} frames at 720x1280`);
    console.log(`web: level 1 at 720x1280: ${fps.toFixed(1)} frames per second over ${figures.frames} frames`);
  });
});
