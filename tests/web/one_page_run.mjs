// The run of a suite whose cases share one browser, one page and one server
// of the site: each case is reported as it ends, then whether the console
// stayed free of errors, then the count; the process ends with the suite's
// status. Whatever hangs (the browser, the protocol), the run ends after
// `wholeRunSeconds`, and ends them.
import fs from 'node:fs';

import {launchChromium, Page, serveFolder} from './devtools.mjs';

const indented = (text) => String(text).replace(/\n+$/, '').replace(/\n/g, '\n     ');

// `run({page, url, browser, runCase})` calls `runCase(name, (page, url) => ...)`
// for each case; `skipped`, when given, is said and counted at the end.
export async function runInOnePage({site, scratch, wholeRunSeconds, run, skipped = ''}) {
  let passed = 0;
  let failed = 0;
  let cases = 0;
  let server = null;
  let browser = null;
  const stopAll = () => {
    if (browser) browser.stop();
    if (server) server.stop();
    browser = server = null;
  };
  setTimeout(() => {
    console.log(`FAIL the run took more than ${wholeRunSeconds} s\n${passed} passed, ${failed + 1} failed`);
    stopAll();
    process.exit(1);
  }, wholeRunSeconds * 1000).unref();
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => { stopAll(); process.exit(1); });
  try {
    server = await serveFolder(site);
    browser = await launchChromium();
    const page = await Page.open(browser);
    const runCase = async (name, caseRun) => {
      cases++;
      try {
        await caseRun(page, server.url);
        passed++;
        console.log(`ok   ${name}`);
      } catch (error) {
        failed++;
        console.log(`FAIL ${name}\n     ${indented(error.message)}`);
      }
    };
    await run({page, url: server.url, browser, runCase});
    // A run that reached no case has shown nothing.
    if (cases === 0) {
      failed++;
      console.log('FAIL no case ran');
    }
    const errors = page.consoleErrors;
    if (errors.length === 0) {
      passed++;
      console.log('ok   no errors in the console');
    } else {
      failed++;
      console.log(`FAIL no errors in the console\n     ${errors.join('\n     ')}`);
    }
  } catch (error) {
    failed++;
    console.log(`FAIL the browser or the server: ${error.message}`);
  } finally {
    stopAll();
    fs.rmSync(scratch, {recursive: true, force: true});
  }
  if (skipped) console.log(`skip ${skipped}`);
  console.log(`${passed} passed, ${failed} failed${skipped ? ', 1 skipped' : ''}`);
  process.exit(failed === 0 ? 0 : 1);
}
