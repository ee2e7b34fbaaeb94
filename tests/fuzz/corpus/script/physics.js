const P = native.Platform;
const e = new P.Entity ? null : null;
const v = new P.Vector3(1, 2, 3);
v.x = 3e38;
try { new P.Vector2(1e39, 0); } catch (error) { console.log(error.message); }
module.exports = { v };
