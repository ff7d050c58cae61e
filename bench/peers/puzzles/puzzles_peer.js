#!/usr/bin/env node
// Peer of exams_puzzlegenerator_bench: the npm crossword and word-search
// generators on the same word lists. For each list size it times the best of
// ROUNDS runs and prints the layout of the first run as JSON (rows and
// columns count from 1), so the benchmark measures both sides alike.
// usage: node puzzles_peer.js WORDS.json ROUNDS
"use strict";
const fs = require("fs");
const { generateLayout } = require("crossword-layout-generator");
const WordSearch = require("@blex41/word-search");

const [wordsPath, roundsText] = process.argv.slice(2);
const data = JSON.parse(fs.readFileSync(wordsPath, "utf8"));
const rounds = Math.max(1, parseInt(roundsText || "3", 10));

function timed(make) {
  let best = Infinity;
  let first;
  for (let r = 0; r < rounds; ++r) {
    const start = process.hrtime.bigint();
    const result = make();
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    best = Math.min(best, seconds);
    if (r === 0) first = result;
  }
  return { seconds: best, result: first };
}

// The crossword generator logs each word's score; that is not its work.
console.log = () => {};

const out = { crosswords: [], wordFinds: [] };
data.sizes.forEach((size, i) => {
  const list = data.words.slice(0, size);
  const cross = timed(() => generateLayout(list.map((w) => ({ clue: w.clue, answer: w.answer }))));
  out.crosswords.push({
    size,
    seconds: cross.seconds,
    placed: cross.result.result
      .filter((w) => w.orientation === "across" || w.orientation === "down")
      .map((w) => ({ answer: w.answer, row: w.starty, column: w.startx, across: w.orientation === "across" })),
  });

  const side = data.wordFindSides[i];
  // The six directions a word find of the program uses: across, down and
  // the diagonal to the lower right, each also backwards.
  const find = timed(
    () =>
      new WordSearch({
        rows: side,
        cols: side,
        disabledDirections: ["NE", "SW"],
        dictionary: list.map((w) => w.answer),
        maxWords: size,
        upperCase: true,
      })
  );
  out.wordFinds.push({
    size,
    side,
    seconds: find.seconds,
    placed: find.result.words.map((w) => ({ answer: w.clean, cells: w.path.map((p) => [p.y + 1, p.x + 1]) })),
  });
});
process.stdout.write(JSON.stringify(out) + "\n");
