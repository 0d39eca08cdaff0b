-- The last file of the central bank, loaded after every other (setup.sh does),
-- connected to the bank's database as a superuser. It walks over everything
-- in the bank's schemas (public, and brx_guard with the password-check
-- counters), so a table or function that another file adds is covered
-- without being named here. Run it again after changing the database's time
-- zone.
--
--   * Every table, view, sequence and function belongs to brx_owner, a role
--     nobody logs in as that holds only what the functions need (its own
--     objects, pgcrypto, temporary tables); the SECURITY DEFINER functions
--     run with its rights, never a superuser's. Each of them must pin its
--     search_path.
--   * The login role brx writes no table (so it can lock no row: SELECT … FOR
--     UPDATE needs UPDATE), takes no number from a sequence and runs none of
--     pgcrypto's functions (a bcrypt cost of 31 would burn a core for hours).
--   * Every function that reads the clock, and every SECURITY DEFINER
--     function (whose inserts take clock defaults), runs in the database's
--     time zone, whatever zone a session sets.
--   * brx sees no other session's statement, address or process and can
--     signal none (setup.sh also stops tracking its statements).

SET client_min_messages = warning;

DO $$
DECLARE
  zone text := coalesce(
    (SELECT substring(s FROM '^[Tt][Ii][Mm][Ee][Zz][Oo][Nn][Ee]=(.*)$')
     FROM pg_db_role_setting d, unnest(d.setconfig) s
     WHERE d.setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database())
       AND d.setrole = 0 AND s ~* '^timezone='),
    current_setting('TimeZone'));
  r record;
BEGIN
  EXECUTE format('GRANT TEMPORARY ON DATABASE %I TO brx_owner', current_database());
  -- The definer functions make a counter per account in brx_guard.
  ALTER SCHEMA brx_guard OWNER TO brx_owner;

  -- Objects of an extension stay its own; a sequence that belongs to a
  -- column follows its table.
  FOR r IN
    SELECT c.oid::regclass AS name, c.relkind,
           NOT EXISTS (SELECT 1 FROM pg_depend d
                       WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                         AND (d.deptype = 'e' OR (c.relkind = 'S' AND d.deptype IN ('a', 'i')))) AS handed
    FROM pg_class c
    WHERE c.relnamespace IN ('public'::regnamespace, 'brx_guard'::regnamespace) AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
  LOOP
    IF r.handed THEN
      EXECUTE format('ALTER TABLE %s OWNER TO brx_owner', r.name);
    END IF;
    IF r.relkind = 'S' THEN
      EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM PUBLIC, brx', r.name);
    ELSE
      EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER ON %s FROM PUBLIC, brx', r.name);
    END IF;
  END LOOP;

  FOR r IN
    SELECT p.oid::regprocedure AS name, p.prosecdef AS definer, p.prosrc, p.proconfig
    FROM pg_proc p
    WHERE p.pronamespace = 'public'::regnamespace
      AND NOT EXISTS (SELECT 1 FROM pg_depend d
                      WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e')
  LOOP
    IF r.definer AND NOT EXISTS (SELECT 1 FROM unnest(r.proconfig) s WHERE s LIKE 'search\_path=%') THEN
      RAISE EXCEPTION 'the SECURITY DEFINER function % does not pin its search_path', r.name;
    END IF;
    EXECUTE format('ALTER ROUTINE %s OWNER TO brx_owner', r.name);
    IF r.definer OR r.prosrc ~* '(localtimestamp|localtime|current_timestamp|current_date|current_time|now\s*\(|clock_timestamp|statement_timestamp|transaction_timestamp|timeofday)' THEN
      EXECUTE format('ALTER ROUTINE %s SET TimeZone TO %L', r.name, zone);
    END IF;
  END LOOP;

  FOR r IN
    SELECT p.oid::regprocedure AS name
    FROM pg_proc p JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
    JOIN pg_extension x ON d.refclassid = 'pg_extension'::regclass AND d.refobjid = x.oid
    WHERE x.extname = 'pgcrypto'
  LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC, brx', r.name);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO brx_owner', r.name);
  END LOOP;
END
$$;

-- Other sessions, in this database (the login role may enter no other).
REVOKE ALL ON pg_catalog.pg_stat_activity, pg_catalog.pg_stat_ssl, pg_catalog.pg_stat_gssapi FROM PUBLIC;
REVOKE EXECUTE ON FUNCTION
    pg_catalog.pg_stat_get_activity(integer),
    pg_catalog.pg_stat_get_backend_activity(integer),
    pg_catalog.pg_stat_get_backend_client_addr(integer),
    pg_catalog.pg_stat_get_backend_client_port(integer),
    pg_catalog.pg_cancel_backend(integer),
    pg_catalog.pg_terminate_backend(integer, bigint)
  FROM PUBLIC;
