// SPDX-License-Identifier: MIT
// What the web pages' benchmarks share: headless Chromium through
// puppeteer-core from tests/web (npm ci there), the planner's walk-through
// answers, and the median.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(join(root, 'tests/web/package.json'));
const { default: puppeteer } = await import(pathToFileURL(require.resolve('puppeteer-core')).href);

// Chromium from /usr/bin/chromium or $CHROMIUM.
export const launchChromium = () =>
  puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    pipe: true,
    headless: true,
    args: ['--no-sandbox'],
  });

// The walk-through's answers, one typed line each.
export const walkThrough = readFileSync(join(root, 'tests/fixtures/obilniny_walkthrough_answers.txt'), 'latin1')
  .split('\n')
  .slice(0, -1)
  .filter((line) => !line.startsWith('#'));

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
export const ms = (value) => `${value.toFixed(1)} ms`;
