// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
import { defineSuite } from './lib/suite.mjs';

defineSuite('chromium');
