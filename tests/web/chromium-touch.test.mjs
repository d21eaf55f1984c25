// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// A file of its own, so that node runs it beside the browser's other tests.
import { defineTouchSuite } from './lib/touch_suite.mjs';

defineTouchSuite('chromium');
