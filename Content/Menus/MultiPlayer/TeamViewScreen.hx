import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;
import kit.TeamBadge;

/** A team's members and wall: the player's own team, a team that invited him, or any team from the teams' board. A
	member posts on the wall and may leave; the owner edits the team and removes members; a player without a team
	asks to join. Names and posts are other players' words: they show as plain text. **/
class TeamViewScreen extends Screen {
	static inline var MEMBERS_WIDTH = 420;
	static inline var WALL_WIDTH = 520;
	static inline var ROW_HEIGHT = 50;
	static inline var BADGE = 64;
	static inline var MEMBERS_SHOWN = 8;
	static inline var POSTS_SHOWN = 5;
	static inline var POST_HEIGHT = 74;
	static inline var ACTION_WIDTH = 200;
	static inline var SMALL_BUTTON = 110;
	/** The game's keyboard for a wall post. **/
	static inline var POST_KEYBOARD = 3;

	var invitationId = "";
	/** Empty for the player's own team. **/
	var clanId = "";
	var watched = "";
	var postText = "";
	var typing = false;
	var notice = "";
	/** The team's week on the teams' board is asked for once each time the screen opens: its answer builds the
		screen again, which must not ask again. **/
	var askRating = true;

	public function new() super("menu_mp_team_view");

	/** Which team the screen shows when it opens next: by invitation, by id, or the player's own for neither. **/
	@:keep public function initTeamInfo(invitation:Dynamic, clan:Dynamic, getMembers:Dynamic):Void {
		invitationId = Ui.text(invitation);
		clanId = Ui.text(clan);
		notice = "";
		askRating = true;
		if (isOpen())
			refresh();
	}

	/** Back on this screen from another: the player's own team. **/
	@:keep public function onFocusIn():Void initTeamInfo("", "", true);

	override public function open(menuId:Int):Void {
		askRating = true;
		super.open(menuId);
	}

	override public function close():Void {
		watch("");
		stopTyping();
		super.close();
	}

	override function build():Void {
		backdrop();
		final info:Dynamic = Natives.call.CBMenu_Team_ClanGetInfo({
			invitation_id: invitationId,
			clan_id: clanId,
			get_members: true,
			request_rating: askRating
		});
		askRating = false;
		final valid = info != null && Ui.flag(info.clan_is_valid);
		Ui.title(this, valid ? Ui.text(info.clan_name) : "TEAM", null, 700);
		if (!valid) {
			final text = invitationId == "" && clanId == "" ? "You are in no team." : "Reading the team...";
			Ui.paragraph(this, notice == "" ? text : notice, Ui.MARGIN, Ui.TOP + 80, 700, Look.TEXT, Look.INK_MUTED, "teamNotice");
			Ui.back(this);
			return;
		}
		Ui.put(this, TeamBadge.forTeam(Ui.number(info.clan_logo_obj_id), Ui.number(info.clan_col1), Ui.number(info.clan_col2), BADGE),
			Look.STAGE_WIDTH - Ui.MARGIN - BADGE, Ui.TOP - 8, "teamBadge");
		final id = Ui.text(info.clan_id);
		watch(id);
		members(info);
		wall(info, id);
		actions(info, id);
		if (notice != "")
			Ui.line(this, notice, Ui.MARGIN, Ui.BOTTOM - Look.BUTTON_HEIGHT - 40, 700, Look.TEXT_SMALL, Look.GOOD, false, "noticeLine");
		Ui.back(this);
	}

	function members(info:Dynamic):Void {
		final box = new Sprite();
		final list:Array<Dynamic> = info.membersArr;
		final count = list == null ? 0 : list.length;
		box.addChild(new Panel(MEMBERS_WIDTH, 90 + MEMBERS_SHOWN * ROW_HEIGHT));
		final rating = Ui.number(info.clan_rating);
		Ui.line(box, "MEMBERS " + Ui.number(info.clan_members_count) + (rating >= 0 ? "   WEEK " + Ui.grouped(rating) : ""), Ui.PAD,
			14, MEMBERS_WIDTH - 2 * Ui.PAD, Look.TEXT, Look.ACCENT, true, "membersTitle");
		if (count == 0)
			Ui.line(box, "Reading the members...", Ui.PAD, 60, MEMBERS_WIDTH - 2 * Ui.PAD, Look.TEXT_SMALL, Look.INK_MUTED);
		final owner = Ui.flag(info.mc_is_clan_owner);
		for (i in 0...Std.int(Math.min(count, MEMBERS_SHOWN))) {
			final member:Dynamic = list[i];
			final y = 56 + i * ROW_HEIGHT;
			final me = Ui.flag(member.is_mc);
			final name = Ui.text(member.display_name);
			Ui.line(box, Ui.number(member.rank) + ". " + (name != "" ? name : me ? "YOU" : "A DRIVER") + (Ui.flag(member.is_owner) ? "  (OWNER)" : ""),
				Ui.PAD, y + 8, 200, Look.TEXT_SMALL, me ? Look.ACCENT : Look.INK, me, "member" + i);
			Ui.line(box, Ui.grouped(Ui.number(member.rating)), 224, y + 8, 60, Look.TEXT_SMALL, Look.INK_MUTED, false, null, "right");
			if (owner && !me) {
				final credential = Ui.text(member.credential);
				final kick = new Button("btnKick" + i, "REMOVE", () -> {
					Natives.call.CBMenu_TeamView_ClanKickPlayer(credential);
					notice = "Removing the member...";
					refresh();
				}, SMALL_BUTTON, 40, Look.BAD);
				kick.enabled = Natives.call.CBTeam_IsRequestRunning(9, credential) != true;
				Ui.put(box, kick, MEMBERS_WIDTH - Ui.PAD - SMALL_BUTTON, y);
			}
		}
		Ui.put(this, box, Ui.MARGIN, Ui.TOP + 70, "membersPanel");
	}

	function wall(info:Dynamic, id:String):Void {
		final box = new Sprite();
		box.addChild(new Panel(WALL_WIDTH, 90 + POSTS_SHOWN * POST_HEIGHT));
		Ui.line(box, "WALL", Ui.PAD, 14, 200, Look.TEXT, Look.ACCENT, true);
		final answer:Dynamic = Natives.call.CBMenu_TeamView_Wall_GetMessages(id);
		final posts:Array<Dynamic> = answer == null ? null : answer.messagesArr;
		final count = posts == null ? 0 : posts.length;
		if (count == 0)
			Ui.line(box, "No posts yet.", Ui.PAD, 60, WALL_WIDTH - 2 * Ui.PAD, Look.TEXT_SMALL, Look.INK_MUTED, false, "wallEmpty");
		for (i in 0...Std.int(Math.min(count, POSTS_SHOWN))) {
			final post:Dynamic = posts[i];
			final y = 56 + i * POST_HEIGHT;
			final author = Ui.text(post.author);
			Ui.line(box, (author == "" ? "A DRIVER" : author) + (Ui.flag(post.is_owner) ? " (OWNER)" : "") + "   " + Ui.text(post.creation),
				Ui.PAD, y, WALL_WIDTH - 2 * Ui.PAD, 16, Look.INK_MUTED, false, "postAuthor" + i);
			Ui.line(box, Ui.text(post.text), Ui.PAD, y + 24, WALL_WIDTH - 2 * Ui.PAD, Look.TEXT_SMALL, Look.INK, false, "post" + i);
		}
		if (Ui.flag(info.mc_is_member)) {
			final entry = typing ? (postText == "" ? "_" : postText) : "";
			if (entry != "")
				Ui.line(box, entry, Ui.PAD, 66 + POSTS_SHOWN * POST_HEIGHT - 40, WALL_WIDTH - 2 * Ui.PAD - 140, Look.TEXT_SMALL,
					Look.ACCENT, false, "postEntry");
			final post = new Button("btnPostWall", typing ? "SEND" : "POST", () -> if (typing) send(id) else startTyping(), 120, 44, Look.GOOD);
			post.enabled = Natives.call.CBTeam_IsRequestRunning(11) != true;
			Ui.put(box, post, WALL_WIDTH - Ui.PAD - 120, 10);
		}
		Ui.put(this, box, Look.STAGE_WIDTH - WALL_WIDTH - Ui.MARGIN, Ui.TOP + 70, "wallPanel");
	}

	/** Join for a player without a team, leave for a member, edit for the owner. **/
	function actions(info:Dynamic, id:String):Void {
		final row = new Sprite();
		var x = 0.0;
		if (Ui.flag(info.mc_is_member)) {
			final leave = new Button("btnLeaveTeam", "LEAVE", () -> {
				Natives.call.CBMenu_TeamView_ClanLeave();
				notice = "Leaving the team...";
				refresh();
			}, ACTION_WIDTH, Look.BUTTON_HEIGHT, Look.BAD);
			leave.enabled = Natives.call.CBTeam_IsRequestPossible(4) == true;
			Ui.put(row, leave, x, 0);
			x += ACTION_WIDTH + Look.GAP;
		} else if (Natives.call.CBMenu_Team_HasClan() != true && Ui.flag(info.has_loaded_members)) {
			final join = new Button("btnJoinTeam", "JOIN", () -> {
				Natives.call.CBMenu_TeamView_ClanJoin(id);
				notice = "Asking to join...";
				refresh();
			}, ACTION_WIDTH, Look.BUTTON_HEIGHT, Look.GOOD);
			join.enabled = Natives.call.CBTeam_IsRequestPossible(3) == true;
			Ui.put(row, join, x, 0);
			x += ACTION_WIDTH + Look.GAP;
		}
		if (Ui.flag(info.mc_is_clan_owner)) {
			final edit = new Button("btnEditTeam", "EDIT", () -> Natives.call.CBTeam_OpenPopupTeamCreate(true), ACTION_WIDTH,
				Look.BUTTON_HEIGHT);
			edit.enabled = Natives.call.CBTeam_IsRequestPossible(2) == true;
			Ui.put(row, edit, x, 0);
		}
		Ui.put(this, row, Ui.MARGIN + Ui.BACK_WIDTH + Look.GAP, Ui.BOTTOM - Look.BUTTON_HEIGHT, "teamActions");
	}

	/** Watches the wall of the team shown, and only that one. **/
	function watch(id:String):Void {
		if (id == watched)
			return;
		if (watched != "")
			Natives.call.CBMenu_TeamView_Wall_Watch({enable: false, clan_id: watched});
		watched = id;
		if (id != "")
			Natives.call.CBMenu_TeamView_Wall_Watch({enable: true, clan_id: id});
	}

	function startTyping():Void {
		typing = true;
		postText = "";
		Natives.call.CBShowKeyboard(POST_KEYBOARD, postText);
		refresh();
	}

	function stopTyping():Void {
		if (!typing)
			return;
		typing = false;
		Natives.call.CBHideKeyboard();
	}

	function send(id:String):Void {
		final text = postText;
		stopTyping();
		if (text != "") {
			Natives.call.CBMenu_TeamView_Wall_Post({msg_to_post: text, clan_id: id});
			notice = "Posting...";
		}
		refresh();
	}

	/** The text of a wall post as the player types it; `editing` while the keyboard is still open. **/
	public function updatePostText(text:String, editing:Bool):Void {
		if (!typing || !isOpen())
			return;
		postText = text == null ? "" : text;
		if (!editing)
			send(watched);
		else
			refresh();
	}

	// The game's events about the team shown.

	@:keep public function FCB_onTeamInfoUpdated(ok:Bool):Void changed("");

	@:keep public function FCB_onWallRefreshed(ok:Bool):Void changed("");

	@:keep public function FCB_onPostOnWall(ok:Bool):Void changed(ok ? "Posted." : "The post could not be sent.");

	/** A team just joined is read again, so that its members count the player. **/
	@:keep public function FCB_onTeamJoin(ok:Bool):Void {
		if (ok && watched != "" && Reflect.field(Natives.call, "CBMenu_TeamCreate_ClanRefreshData") != null)
			Natives.call.CBMenu_TeamCreate_ClanRefreshData(watched);
		changed(ok ? "You joined the team." : "The team could not be joined.");
	}

	@:keep public function FCB_onTeamLeave(ok:Bool):Void changed(ok ? "You left the team." : "You could not leave the team.");

	@:keep public function FCB_onTeamDeleted(ok:Bool):Void changed(ok ? "The team is closed." : "The team could not be closed.");

	@:keep public function FCB_onKickedMember(ok:Bool, credential:String):Void
		changed(ok ? "The member was removed." : "The member could not be removed.");

	@:keep public function FCB_onTeamInvitationsRefreshed(ok:Bool):Void changed("");

	@:keep public function FCB_onLBTeamsInfoUpdated(ok:Bool):Void changed("");

	function changed(text:String):Void {
		if (text != "")
			notice = text;
		if (isOpen())
			refresh();
	}
}
