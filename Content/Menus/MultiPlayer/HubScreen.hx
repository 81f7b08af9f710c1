import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;

/** The hub, over the showroom: where the multiplayer screens start, and how the player stands online. Without the
	network the game says so with its own pop-up, and the screens that need the online service stay closed. **/
class HubScreen extends Screen {
	static inline var CARD_WIDTH = 320;

	public function new() super("menu_mp_hub");

	override function build():Void {
		final online = Ui.flag(Natives.call.CBAsyncMenu_CheckReachability());
		Ui.title(this, "MULTIPLAYER", 40);
		final column = new Sprite();
		final buttons = [
			online ? new Button("btnChallenges", "CHALLENGES", () -> Ui.go(MultiPlayer.CHALLENGES)) : null,
			online ? new Button("btnFriends", "FRIENDS", () -> Ui.go(MultiPlayer.FRIENDS)) : null,
			online ? new Button("btnLeaderboards", "LEADERBOARDS", () -> Ui.go(MultiPlayer.LEADERBOARDS)) : null,
			online ? new Button("btnTeam", "TEAM", () -> Ui.go(MultiPlayer.TEAM)) : null,
			new Button("btnMyProfile", "MY PROFILE", () -> Ui.go(MultiPlayer.MY_PROFILE)),
		];
		var y = 0.0;
		for (button in buttons)
			if (button != null) {
				Ui.put(column, button, 0, y);
				y += Look.BUTTON_HEIGHT + Look.GAP;
			}
		Ui.put(this, column, 40, Ui.TOP + 84);
		card(online);
		Ui.back(this);
	}

	/** The player's name, rating and medals against other players, on the right of the car. **/
	function card(online:Bool):Void {
		final me:Dynamic = Natives.call.CBMenuProfileExplorerGetLocalProfileToDisplayData();
		final box = new Sprite();
		final inner = CARD_WIDTH - 2 * Ui.PAD;
		final height = online ? 230.0 : 330.0;
		box.addChild(new Panel(CARD_WIDTH, height));
		Ui.line(box, "YOUR STANDING", Ui.PAD, 14, inner, Look.TEXT_SMALL, Look.INK_MUTED);
		if (me != null) {
			final name = Ui.text(me.playerName);
			Ui.line(box, name == "" ? "YOU" : name, Ui.PAD, 40, inner, Look.TEXT_LARGE, Look.INK, true, "myName");
			Ui.line(box, "RATING " + Ui.number(me.playerRating), Ui.PAD, 92, inner, Look.TEXT, Look.ACCENT, true, "myRating");
			Ui.line(box, "LEVEL " + Ui.number(me.playerLevel), Ui.PAD, 130, inner, Look.TEXT_SMALL, Look.INK);
			Ui.line(box, Ui.medals(Ui.number(me.pvpGoldMedals), Ui.number(me.pvpSilverMedals), Ui.number(me.pvpBronzeMedals)),
				Ui.PAD, 170, inner, Look.TEXT_SMALL, Look.INK_MUTED, false, "myMedals");
		}
		if (!online)
			Ui.paragraph(box, "No connection. Challenges, friends, leaderboards and teams need the online service.", Ui.PAD, 214,
				inner, Look.TEXT_SMALL, Look.BAD, "offline");
		Ui.put(this, box, Look.STAGE_WIDTH - CARD_WIDTH - 40, Ui.TOP + 84, "standing");
	}
}
