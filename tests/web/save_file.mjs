// Reads Test.sav: 137 records (ID, LeP, Krankheitstag, name length, name, Anbehandelt), then
// GeheiltZahl and TotZahl, little-endian.
export function decodeSave(bytes) {
  let at = 0;
  const int = () => { const value = bytes.readInt32LE(at); at += 4; return value; };
  const patients = [];
  for (let n = 1; n <= 137; n += 1) {
    const id = int(), lep = int(), day = int(), length = int();
    const healer = bytes.subarray(at, at + length).toString('latin1');
    at += length;
    const treated = bytes[at] === 1;
    at += 1;
    patients.push({ id, lep, day, healer, treated });
  }
  return { patients, healed: int(), dead: int() };
}

// The condition bands: LeP 0 to 2, then five points each up to 32.
export function bandCounts(patients) {
  const counts = [0, 0, 0, 0, 0, 0, 0];
  for (const { lep } of patients) {
    if (lep < 0 || lep > 32) continue;
    counts[lep <= 2 ? 0 : Math.min(6, Math.floor((lep - 3) / 5) + 1)] += 1;
  }
  return counts;
}
