// The outside services as the bundle drives them: the ad SDK's set-up, one signed rewarded
// video loaded and shown, and the store login's access token.
const native = require('native');

const { Manager } = native.Sdk.Ad;
const { Helper } = native.Sdk.Login;
const { SystemUtils } = native.Sdk;
const { Utils } = native.Common;

const REWARD_UNIT = 'demo-reward-unit';

// Sets the ad SDK up: the device identifier first, since the privacy configuration reads it.
function setUpAds() {
    SystemUtils.Init_Android();
    Manager.setPrivacyConfig2();
    Manager.setupMediationSdk();
}

// Loads a signed rewarded video for `userId`, shows it once cached and resolves with the
// outcome: 'rewarded', 'refused' (the signature did not match) or the show's failure.
async function watchRewardedVideo(userId, clock) {
    const ad = Manager.rewardAd;
    const cached = await ad.LoadRewardAd(REWARD_UNIT, userId, false, Utils.SignMsg(REWARD_UNIT));
    if (!cached) {
        return 'refused';
    }
    console.log(`ads: video cached by frame ${clock.frames}`);
    try {
        const code = await ad.ShowRewardAd();
        console.log(`ads: watched to the end (${code}) by frame ${clock.frames}`);
        return 'rewarded';
    } catch (error) {
        return error.message;
    }
}

// Starts the login and play-time services and asks for the stored account's token.
async function checkAccount() {
    Helper.antiCb = (code) => console.log(`login: play-time result ${code}`);
    Helper.Init();
    try {
        const token = await Helper.GetAccessToken();
        Helper.AntiAdd(token.openId);
        return `logged in as ${token.openId}`;
    } catch (error) {
        return `no account (${error.message})`;
    }
}

module.exports = { setUpAds, watchRewardedVideo, checkAccount };
