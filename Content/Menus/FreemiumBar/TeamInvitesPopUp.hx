import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.Panel;

/** The teams' invitations, each accepted or ignored, and the way out of the player's own team. The game calls
	"_open" and the "FCB_on" functions on this clip by its name. Team names are other players' words: plain text. **/
class TeamInvitesPopUp extends Sprite {
	static inline var WIDTH = 640;
	static inline var HEIGHT = 500;
	static inline var BAR_MOVIE = 3;
	static inline var ROWS_SHOWN = 4;
	static inline var ROW_HEIGHT = 64;
	static inline var SMALL_BUTTON = 120;

	var notice = "";
	var waiting = false;

	public function new() {
		super();
		name = "menu_mp_team_invites";
		visible = false;
		x = (Look.STAGE_WIDTH - WIDTH) / 2;
		y = (Look.STAGE_HEIGHT - HEIGHT) / 2;
	}

	@:keep public function _open():Void {
		notice = "";
		waiting = false;
		if (!visible)
			Natives.call.CBSetModal(BAR_MOVIE);
		visible = true;
		draw();
	}

	public function isOpen():Bool return visible;

	public function close():Void {
		if (visible)
			Natives.call.CBReleaseModal(BAR_MOVIE);
		visible = false;
	}

	@:keep public function FCB_onTeamInvitationAccept(ok:Bool, text:String):Void
		answered(ok ? "Welcome to the team." : "The invitation could not be accepted.", ok);

	@:keep public function FCB_onTeamInvitationIgnore(ok:Bool, text:String):Void
		answered(ok ? "The invitation is gone." : "The invitation could not be ignored.", false);

	@:keep public function FCB_onTeamLeave(ok:Bool):Void answered(ok ? "You left your team." : "You could not leave your team.", ok);

	@:keep public function FCB_onTeamDeleted(ok:Bool):Void answered(ok ? "You left, and your team is closed." : "You could not leave your team.", ok);

	function answered(text:String, done:Bool):Void {
		if (!visible)
			return;
		waiting = false;
		notice = text;
		draw();
	}

	function draw():Void {
		while (numChildren > 0)
			removeChildAt(0);
		addChild(new Panel(WIDTH, HEIGHT, Look.PANEL_RAISED, 1.0));
		put(new Label("TEAM INVITATIONS", WIDTH - 2 * Look.GAP, Look.TEXT_LARGE, Look.ACCENT, "center", true, true), Look.GAP, 20);
		final hasTeam = Natives.call.CBMenu_Team_HasClan() == true;
		final answer:Dynamic = Reflect.field(Natives.call, "CBMenu_TeamInvites_GetInvitations") == null ? null
			: Natives.call.CBMenu_TeamInvites_GetInvitations();
		final list:Array<Dynamic> = answer == null ? null : answer.invitationsArr;
		final count = list == null ? 0 : list.length;
		var shown = 0;
		for (i in 0...count) {
			final invitation:Dynamic = list[i];
			if (invitation == null || shown == ROWS_SHOWN)
				continue;
			row(invitation, i, 80 + shown * ROW_HEIGHT, !hasTeam);
			shown++;
		}
		if (shown == 0)
			put(new Label(hasTeam ? "You are in a team." : "No team has invited you.", WIDTH - 80, Look.TEXT, Look.INK_MUTED, "center"),
				40, 100);
		if (notice != "")
			put(new Label(notice, WIDTH - 80, Look.TEXT_SMALL, Look.GOOD, "center"), 40, HEIGHT - Look.BUTTON_HEIGHT - 64);
		final closeButton = new Button("btnCloseInvites", "CLOSE", close, 200, null, Look.INK_MUTED);
		closeButton.y = HEIGHT - Look.BUTTON_HEIGHT - 24;
		if (hasTeam) {
			final leave = new Button("btnLeaveMyTeam", "LEAVE MY TEAM", leaveTeam, 260, null, Look.BAD);
			leave.enabled = !waiting && Natives.call.CBTeam_IsRequestPossible(4) == true;
			leave.y = closeButton.y;
			closeButton.x = WIDTH / 2 - Look.GAP / 2 - 200;
			leave.x = WIDTH / 2 + Look.GAP / 2;
			addChild(leave);
		} else {
			closeButton.x = (WIDTH - 200) / 2;
		}
		addChild(closeButton);
	}

	function row(invitation:Dynamic, index:Int, top:Float, canAccept:Bool):Void {
		final plate = new Sprite();
		plate.addChild(new Panel(WIDTH - 80, ROW_HEIGHT - 8, Look.PANEL, 1.0));
		final label = new Label(invitation.clan_name == null ? "" : Std.string(invitation.clan_name), WIDTH - 80 - 2 * SMALL_BUTTON - 40,
			Look.TEXT, Look.INK, "left", true, true);
		label.x = 12;
		label.y = 12;
		plate.addChild(label);
		final id = invitation.invitation_id == null ? "" : Std.string(invitation.invitation_id);
		final running = Natives.call.CBTeam_IsRequestRunning(7, id) == true || Natives.call.CBTeam_IsRequestRunning(8, id) == true;
		final accept = new Button("btnAcceptInvite" + index, "ACCEPT", () -> answer(id, true), SMALL_BUTTON, 44, Look.GOOD);
		accept.enabled = canAccept && !running && !waiting;
		accept.x = WIDTH - 80 - 2 * SMALL_BUTTON - 20;
		accept.y = 6;
		plate.addChild(accept);
		final ignore = new Button("btnIgnoreInvite" + index, "IGNORE", () -> answer(id, false), SMALL_BUTTON, 44, Look.INK_MUTED);
		ignore.enabled = !running && !waiting;
		ignore.x = WIDTH - 80 - SMALL_BUTTON - 10;
		ignore.y = 6;
		plate.addChild(ignore);
		plate.name = "invite" + index;
		put(plate, 40, top);
	}

	function answer(id:String, accept:Bool):Void {
		if (accept)
			Natives.call.CBMenu_TeamInvites_InvitationAccept(id);
		else
			Natives.call.CBMenu_TeamInvites_InvitationIgnore(id);
		waiting = true;
		notice = accept ? "Joining the team..." : "Ignoring the invitation...";
		draw();
	}

	function leaveTeam():Void {
		Natives.call.CBMenu_TeamInvites_ClanLeave();
		waiting = true;
		notice = "Leaving your team...";
		draw();
	}

	function put(child:Sprite, x:Float, y:Float):Void {
		child.x = x;
		child.y = y;
		addChild(child);
	}
}
