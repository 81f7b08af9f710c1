import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.Panel;
import kit.TeamBadge;

/** Founding a team, at the price that the service sets, or editing the player's own: its name, its logo and its two
	colours. Founding charges the price first; the game gives it back when the service refuses the team. The game
	calls "_open" and "FCB_onTeamCreate" on this clip by its name. **/
class TeamCreatePopUp extends Sprite {
	static inline var WIDTH = 640;
	static inline var HEIGHT = 500;
	static inline var BAR_MOVIE = 3;
	/** The game's keyboard for a team's name. **/
	static inline var NAME_KEYBOARD = 2;
	static inline var ARROW = 56;

	var editing = false;
	var teamName = "";
	var logoIndex = 0;
	var logoId = 0;
	var logoCount = 1;
	var color1 = 0;
	var color2 = 1;
	var colorCount = 1;
	var membership = 0;
	/** The picker's last answer, with the colours' red, green and blue. **/
	var picked:Dynamic = null;
	/** The team as it opened, to tell whether an edit changes anything. **/
	var opened = "";
	var typing = false;
	var waiting = false;
	var notice = "";

	public function new() {
		super();
		name = "menu_mp_team_create";
		visible = false;
		x = (Look.STAGE_WIDTH - WIDTH) / 2;
		y = (Look.STAGE_HEIGHT - HEIGHT) / 2;
	}

	/** Opens for a new team, or with `edit` for the player's own. **/
	@:keep public function _open(?edit:Bool):Void {
		editing = edit == true;
		notice = "";
		waiting = false;
		teamName = "";
		membership = 0;
		color1 = 0;
		color2 = 1;
		logoId = 0;
		if (editing) {
			final info:Dynamic = Natives.call.CBMenu_Team_ClanGetInfo({get_members: false, request_rating: false});
			if (info != null && info.clan_is_valid == true) {
				teamName = Std.string(info.clan_name);
				membership = Std.int(info.clan_membership);
				logoId = Std.int(info.clan_logo_obj_id);
				color1 = Std.int(info.clan_col1);
				color2 = Std.int(info.clan_col2);
			}
		}
		final found:Dynamic = Natives.call.CBMenu_TeamCreate_TeamLogoUpdateByObjId({clan_logo_obj_id: logoId});
		logoIndex = found == null ? 0 : Std.int(found.clan_logo_idx);
		opened = described();
		if (!visible)
			Natives.call.CBSetModal(BAR_MOVIE);
		visible = true;
		pick();
	}

	/** The outcome of the founding or the edit. **/
	@:keep public function FCB_onTeamCreate(ok:Bool):Void {
		if (!visible || !waiting)
			return;
		waiting = false;
		if (ok) {
			close();
			return;
		}
		notice = editing ? "The team could not be changed." : "The service did not make the team; its price comes back to you.";
		draw();
	}

	public function isOpen():Bool return visible;

	public function close():Void {
		stopTyping();
		if (visible)
			Natives.call.CBReleaseModal(BAR_MOVIE);
		visible = false;
	}

	/** The keyboard's text for the team's name; when not editing, the player has pressed Return. **/
	public function updateName(text:String, editingText:Bool):Void {
		if (!visible || !typing)
			return;
		teamName = text == null ? "" : text;
		if (!editingText)
			stopTyping();
		draw();
	}

	/** Asks the game for the logo and colours chosen, then shows them. **/
	function pick():Void {
		picked = Natives.call.CBMenu_TeamCreate_TeamLogoUpdateByIdx({clan_logo_idx: logoIndex, clan_col1: color1, clan_col2: color2});
		if (picked != null) {
			logoId = Std.int(picked.clan_logo_obj_id);
			logoCount = Std.int(picked.clan_logo_obj_num) + 1;
			colorCount = Std.int(picked.clan_colors_num) + 1;
		}
		draw();
	}

	function draw():Void {
		while (numChildren > 0)
			removeChildAt(0);
		addChild(new Panel(WIDTH, HEIGHT, Look.PANEL_RAISED, 1.0));
		put(new Label(editing ? "EDIT YOUR TEAM" : "FOUND A TEAM", WIDTH - 2 * Look.GAP, Look.TEXT_LARGE, Look.ACCENT, "center", true,
			true), Look.GAP, 20);
		final shownName = typing ? (teamName == "" ? "_" : teamName) : (teamName == "" ? "TAP TO NAME YOUR TEAM" : teamName);
		put(new Button("btnTeamName", shownName, startTyping, WIDTH - 80, 60, typing ? Look.ACCENT : Look.INK_MUTED), 40, 80);
		badge(170, 160);
		chooser("LOGO", "btnLogo", logoIndex + 1, logoCount, step -> logoIndex = (logoIndex + step + logoCount) % logoCount, 320, 165);
		chooser("COLOUR", "btnColor1", color1 + 1, colorCount, step -> color1 = (color1 + step + colorCount) % colorCount, 320, 225);
		chooser("TRIM", "btnColor2", color2 + 1, colorCount, step -> color2 = (color2 + step + colorCount) % colorCount, 320, 285);
		if (!editing) {
			final price:Dynamic = Natives.call.CBMenu_TeamCreate_GetCreateTeamPrice();
			final amount = price == null ? 0 : Std.int(price.price);
			final kind = price == null ? 0 : Std.int(price.price_type);
			put(new Label("PRICE  " + amount + (kind == 0 ? " COINS" : " CASH"), WIDTH - 80, Look.TEXT, Look.GOOD, "center", true, true),
				40, 350);
		}
		if (notice != "")
			put(new Label(notice, WIDTH - 80, Look.TEXT_SMALL, Look.BAD, "center"), 40, 350);
		if (waiting) {
			put(new Label(editing ? "Saving..." : "Founding the team...", WIDTH - 80, Look.TEXT, Look.INK_MUTED, "center"), 40,
				HEIGHT - Look.BUTTON_HEIGHT - 24);
			return;
		}
		final cancel = new Button("btnCancelTeam", "CANCEL", close, 200, null, Look.INK_MUTED);
		final confirm = new Button("btnConfirmTeam", editing ? "SAVE" : "FOUND", confirm, 200, null, Look.GOOD);
		confirm.enabled = teamName != "";
		cancel.y = confirm.y = HEIGHT - Look.BUTTON_HEIGHT - 24;
		cancel.x = WIDTH / 2 - Look.GAP / 2 - 200;
		confirm.x = WIDTH / 2 + Look.GAP / 2;
		addChild(cancel);
		addChild(confirm);
	}

	/** The logo over its two colours, as the teams' screens show it. **/
	function badge(centreX:Float, top:Float):Void {
		final size = 150.0;
		final badge = TeamBadge.of(picked, logoIndex, size);
		badge.name = "teamBadge";
		put(badge, centreX - size / 2, top);
	}

	function chooser(title:String, button:String, value:Int, count:Int, move:Int->Void, left:Float, top:Float):Void {
		put(new Button(button + "Prev", "<", () -> {
			move(-1);
			pick();
		}, ARROW, 48), left, top);
		put(new Label(title + "  " + value + "/" + count, 160, Look.TEXT, Look.INK, "center", true, true), left + ARROW + 8, top + 10);
		put(new Button(button + "Next", ">", () -> {
			move(1);
			pick();
		}, ARROW, 48), left + ARROW + 176, top);
	}

	function startTyping():Void {
		if (waiting)
			return;
		typing = true;
		Natives.call.CBShowKeyboard(NAME_KEYBOARD, teamName);
		draw();
	}

	function stopTyping():Void {
		if (!typing)
			return;
		typing = false;
		Natives.call.CBHideKeyboard();
	}

	/** Founding charges the price first: the game shows its own pop-up when the player cannot pay it. **/
	function confirm():Void {
		stopTyping();
		if (teamName == "")
			return;
		final description = {
			clan_name: teamName,
			clan_owner: "",
			clan_membership: editing ? -1 : membership,
			clan_logo_obj_id: logoId,
			clan_col1: color1,
			clan_col2: color2
		};
		notice = "";
		if (editing && described() == opened) {
			// The game sends nothing for an edit that changes nothing, and so answers nothing.
			close();
			return;
		}
		if (editing) {
			Natives.call.CBMenu_TeamCreate_ClanEdit(description);
		} else {
			if (Natives.call.CBMenu_TeamCreate_ClanCreateCharge(false) != 0) {
				draw();
				return;
			}
			Natives.call.CBMenu_TeamCreate_ClanCreate(description);
		}
		waiting = true;
		draw();
	}

	function described():String return teamName + "/" + logoIndex + "/" + color1 + "/" + color2;

	function put(child:Sprite, x:Float, y:Float):Void {
		child.x = x;
		child.y = y;
		addChild(child);
	}
}
