import { launch, openPage } from './lib/browsers.mjs';
import { serve } from './lib/server.mjs';
import { load, runKeys, painted } from './lib/calculator.mjs';
const server = await serve('/work/wt/i37/build/web');
const browser = await launch('firefox', { extraPrefsFirefox: { 'ui.textScaleFactor': 200, 'browser.display.os-zoom-behavior': 2 } });
const page = await openPage(browser);
await load(page, server.url);
await runKeys(page, '5g3k', 'keys');
await painted(page);
console.log(await page.evaluate(() => {
  const e = document.getElementById('TextResults');
  const p = document.createElement('span'); p.textContent = 'Galleons Galleons Galleons'; p.style.font = getComputedStyle(e).font; p.style.position='absolute'; p.style.whiteSpace='pre'; e.parentElement.append(p);
  const c = document.createElement('canvas').getContext('2d'); c.font = getComputedStyle(e).font;
  const r = { fs: getComputedStyle(e).fontSize, inline: e.style.fontSize, sw: e.scrollWidth, cw: e.clientWidth, dom: p.offsetWidth, canvas: c.measureText(p.textContent).width, dpr: devicePixelRatio };
  p.remove(); return r;
}));
await page.screenshot({ path: '/tmp/i37-ts.png' });
await browser.close(); await server.close();
